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
        ShowMessage("Can not copy quartus directory");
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
    if (DirectoryExists(root.dir)) {
        // Taken from the current directory once, at open: a tool step that changes the current
        // directory later must not move the project.
        if (root.dir.front() != '/') {
            root.dir = MakeAbsolute(root.dir);
            if (root.dir.back() != '/') {
                root.dir += '/';
            }
            if (!root.c_file.empty() && root.c_file.front() != '/') {
                root.c_file = MakeAbsolute(root.c_file);
            }
        }
        return false;
    }
    const std::string folder = DirectoryPart(projectFilePath);
    const std::string cFile = folder + FileNamePart(root.c_file);
    struct stat status {};
    if (FileNamePart(root.c_file).empty() || ::stat(cFile.c_str(), &status) != 0 ||
        !S_ISREG(status.st_mode)) {
        return false;
    }
    Log.Write("The project's folder %s does not exist here; the project file's folder %s is used, "
              "with the C file %s\n",
              root.dir.c_str(), folder.c_str(), cFile.c_str());
    root.dir = folder;
    root.c_file = cFile;
    return true;
}

}  // namespace kestrova
