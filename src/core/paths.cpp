#include "core/paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

namespace kestrova {

namespace {
size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }
}  // namespace

std::string JoinPath(const std::string& directory, const std::string& name) {
    return directory + name;
}

std::string FileNamePart(const std::string& path) {
    const size_t separator = LastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string DirectoryPart(const std::string& path) {
    const size_t separator = LastSeparator(path);
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string ExtensionOf(const std::string& path) {
    const std::string name = FileNamePart(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string ReplaceExtension(const std::string& path, const std::string& extension) {
    const std::string name = FileNamePart(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return path + "." + extension;
    }
    const size_t nameStart = path.size() - name.size();
    return path.substr(0, nameStart + dot + 1) + extension;
}

bool RegularFileExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

int DirectoryExists(const std::string& path) {
    if (path.empty()) {
        return 0;
    }
    const std::string withoutSeparator = path.substr(0, path.size() - 1);
    struct stat status {};
    if (::stat(withoutSeparator.empty() ? "/" : withoutSeparator.c_str(), &status) != 0) {
        return 0;
    }
    return S_ISDIR(status.st_mode) ? 1 : 0;
}

bool MakeDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) {
        return true;
    }
    if (errno != EEXIST) {
        return false;
    }
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string MakeAbsolute(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) {
        return path;
    }
    return absolute.lexically_normal().string();
}

}  // namespace kestrova
