/*
 * Decides whether a quoted include is to be read and words some of the refusals. Enter tests the
 * name, then the depth, then the disk, then the files already seen. Only kRead raises depth_, so a
 * Leave after any other verdict would unbalance it.
 */
#include "cfront/included_files.h"

#include <sys/stat.h>

#include "core/format.h"

namespace kestrova {

IncludedFiles::Verdict IncludedFiles::Enter(std::string_view name, const std::string& folder,
                                            std::string& path) {
    // The file system ends a name at its first NUL: "a.h\0x" would name a.h, or the includer.
    if (name.empty() || name.find('\0') != std::string_view::npos) {
        return Verdict::kBadName;
    }
    path = folder + std::string(name);
    if (depth_ >= kMaxDepth) {
        return Verdict::kTooDeep;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return Verdict::kNotFound;
    }
    // Device and inode identify the file, whatever its path. It is recorded before the caller
    // reads it, so a header that includes itself gets kAlreadyRead on the inner include.
    if (!read_.insert({status.st_dev, status.st_ino}).second) {
        return Verdict::kAlreadyRead;
    }
    ++depth_;
    return Verdict::kRead;
}

std::string IncludedFiles::Why(Verdict verdict, std::string_view name, const std::string& path) {
    switch (verdict) {
        case Verdict::kBadName:
            return "#include \"" + std::string(name.substr(0, name.find('\0'))) +
                   "...\": a name holding a NUL byte names no file; not read\n";
        case Verdict::kTooDeep:
            return Format("%s: not read, includes nested more than %d deep\n", path.c_str(),
                          kMaxDepth);
        default:
            return {};
    }
}

}  // namespace kestrova
