#include "model/project_directories.h"

#include <sys/stat.h>

#include "core/installation.h"
#include "core/message_log.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "model/function.h"
#include "model/project.h"

namespace kestrova {

namespace {

int PrepareQuartusDirectory(const CProject& root) {
    if (DirectoryExists(root.quartus_dir)) {
        return 1;
    }
    MakeDirectory(root.quartus_dir);
    if (!CopyDirectory(root.quartus_dir, FilesDir + "quartus_project_directory/", root.dir)) {
        ShowWarning("Can not copy quartus directory " + FilesDir +
                    "quartus_project_directory/ to " + root.quartus_dir);
        return 0;
    }
    return 1;
}

void DeriveSubproject(CProject& sub, const CFunction& owner, CProject& parent) {
    sub.projname = owner.fname;
    sub.sharedram = parent.sharedram;
    sub.parent = &parent;
    sub.dir = parent.dir;
    sub.c_file = parent.c_file;
    sub.c_dir = parent.c_dir + sub.projname + "/";
    sub.vhdl_dir = parent.vhdl_dir;
    sub.src_file = sub.c_dir + "src/" + sub.projname + ".c";
    sub.quartus_dir = parent.quartus_dir;
    sub.functions_dir = parent.functions_dir;
}

// A path written on Windows (a drive letter, or a server path) is absolute there and means nothing
// here.
bool IsRelative(const std::string& path) {
    const bool drive = path.size() >= 2 && path[1] == ':';
    return !drive && !path.starts_with("/") && !path.starts_with("\\\\");
}

// A relative path of a project file is relative to the file's folder, as in a makefile, so that
// a project and its C file can be copied anywhere together and opened from any folder.
void ResolveRelativePaths(CProject& root, const std::string& folder) {
    if (IsRelative(root.dir)) {
        root.dir = MakeAbsolute(folder + root.dir);
        if (root.dir.empty() || root.dir.back() != '/') {
            root.dir += '/';
        }
    }
    if (!root.c_file.empty() && IsRelative(root.c_file)) {
        root.c_file = MakeAbsolute(folder + root.c_file);
    }
}

}  // namespace

int PrepareProjectDirectories(CProject& root) {
    root.projname = "root";
    root.c_dir = root.dir + "c_dir/";
    MakeDirectory(root.c_dir);
    root.vhdl_dir = root.dir + "vhdl_dir/";
    MakeDirectory(root.vhdl_dir);
    root.src_file = root.c_dir + "src/" + FileNamePart(root.c_file);
    root.quartus_dir = root.dir + "quartus_dir/";
    root.parent = nullptr;
    if (!PrepareQuartusDirectory(root)) {
        return 0;
    }
    root.functions_dir = root.vhdl_dir + "functions_dir/";
    MakeDirectory(root.functions_dir);
    return PrepareSubprojects(root);
}

int PrepareSubprojects(CProject& project) {
    for (CFunction* f = project.functions; f != nullptr; f = f->next) {
        f->project = &project;
        if (f->IsSubsystem()) {
            DeriveSubproject(*f->subproject, *f, project);
            PrepareSubprojects(*f->subproject);
        }
    }
    return 1;
}

bool RelocateMovedProject(CProject& root, const std::string& projectFilePath) {
    const std::string folder = DirectoryPart(MakeAbsolute(projectFilePath));
    ResolveRelativePaths(root, folder);
    const std::string cFile = folder + FileNamePart(root.c_file);
    struct stat beside {};
    if (FileNamePart(root.c_file).empty() || ::stat(cFile.c_str(), &beside) != 0 ||
        !S_ISREG(beside.st_mode)) {
        return false;
    }
    if (!DirectoryExists(root.dir)) {
        Log.Write("The project's folder %s does not exist here; the project file's folder %s is "
                  "used, with the C file %s\n",
                  root.dir.c_str(), folder.c_str(), cFile.c_str());
    } else {
        // A project copied with its C file names the folder it was copied from: working there
        // would write into the original.
        struct stat named {};
        const bool sameFile = ::stat(root.c_file.c_str(), &named) == 0 &&
                              named.st_dev == beside.st_dev && named.st_ino == beside.st_ino;
        if (sameFile || DirectoryPart(root.c_file) != root.dir) {
            return false;
        }
        Log.Write("The project file names the folder %s, but its own folder %s holds its C file: "
                  "that folder is used, with the C file %s\n",
                  root.dir.c_str(), folder.c_str(), cFile.c_str());
    }
    root.dir = folder;
    root.c_file = cFile;
    return true;
}

}  // namespace kestrova
