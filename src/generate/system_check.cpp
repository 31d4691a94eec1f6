#include "generate/system_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "cfront/cfront.h"
#include "core/format.h"
#include "core/installation.h"
#include "core/message_log.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "generate/param_trees.h"
#include "model/function.h"
#include "model/parameter.h"
#include "model/project.h"
#include "model/project_file.h"
#include "model/system_projects.h"

namespace kestrova {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The generated VHDL joins names with prefixes and suffixes ("p_<name>_i", "<name>_function"),
// so a name must make a basic identifier there: a letter first, no "__", no "_" last.
bool FitsVhdl(const std::string& name) {
    return !name.empty() && std::isalpha(static_cast<unsigned char>(name.front())) != 0 &&
           name.find("__") == std::string::npos && name.back() != '_';
}

std::string Describe(const CFunction& function) {
    const char* kind = function.hardware == 0 ? "software function"
                       : function.onnios == 0 ? "hardware function"
                                              : "slave processor";
    const std::string where = function.project != nullptr ? function.project->projname : "?";
    return Format("%s %s of project %s", kind, function.fname.c_str(), where.c_str());
}

std::string ProjectOrigin(const CProject& project) {
    return project.parent == nullptr ? "main processor"
                                     : "processor of the slave " + project.projname;
}

class SystemChecker {
  public:
    explicit SystemChecker(const CProject& root) : root_(root) {}

    std::vector<std::string> Run();

  private:
    void CheckProject(const CProject& project);
    void CheckFunction(const CFunction& function);
    void CheckParameters(const CFunction& function);
    void CheckPlacement(const CFunction& function);
    void CheckOneWordRegions(const CFunction& function);
    // A design unit, file or folder name made from the model; two of one name are a clash.
    bool Claim(const std::string& scope, const std::string& name, const void* owner,
               const std::string& origin);
    void CheckFolderNames(const CProject& project);

    const CProject& root_;
    std::vector<std::string> problems_;
    struct Claimant {
        const void* owner;
        std::string origin;
    };
    std::map<std::string, Claimant> claimed_;            // scope + lower-case name: who makes it
    std::map<std::string, const CFunction*> functions_;  // every function by its exact name
};

std::vector<std::string> SystemChecker::Run() {
    Claim("project", root_.projname, &root_, ProjectOrigin(root_));
    for (const CProject* project : SystemProjects(root_)) {
        CheckProject(*project);
    }
    for (const char* fixed : {"system", "counter", "reg", "shared_ram"}) {
        Claim("vhdl", fixed, &root_, "system's fixed design units");
    }
    return problems_;
}

void SystemChecker::CheckProject(const CProject& project) {
    const int hardware = HardwareFunctionCount(project);
    if (hardware > kMaxHardwareFunctionsPerProject) {
        problems_.push_back(
            Format("project %s places %d functions outside its processor; at most "
                   "%d can be",
                   project.projname.c_str(), hardware, kMaxHardwareFunctionsPerProject));
    }
    const std::string origin = ProjectOrigin(project);
    // The design units of a project are named after it; a second project of one name makes them
    // all twice.
    if (Claim("project", project.projname, &project, origin)) {
        Claim("vhdl", project.projname + "_functions_block", &project, origin);
        if (hardware > 0) {
            Claim("vhdl", project.projname + "_functions_controller", &project, origin);
        }
        if (&project != &root_) {
            Claim("vhdl", project.projname + "_subsystem", &project, origin);
        }
    }
    for (const CFunction* f = project.functions; f != nullptr; f = f->next) {
        CheckFunction(*f);
    }
    CheckFolderNames(project);
}

void SystemChecker::CheckFunction(const CFunction& function) {
    if (!IsCIdentifier(function.fname)) {
        problems_.push_back(
            Format("the name \"%s\" of a function is not a C identifier", function.fname.c_str()));
        return;
    }
    const auto [other, inserted] = functions_.emplace(function.fname, &function);
    if (!inserted) {
        problems_.push_back("the " + Describe(function) + " has the name of the " +
                            Describe(*other->second));
        return;
    }
    if (function.hardware != 1) {
        return;
    }
    if (!FitsVhdl(function.fname)) {
        problems_.push_back("the " + Describe(function) +
                            " needs a name that VHDL can take: a letter first, no \"__\" and no "
                            "\"_\" at the end");
    }
    const std::string origin = Describe(function);
    if (!Claim("function", function.fname, &function, origin)) {
        return;
    }
    Claim("vhdl", function.fname + "manager", &function, origin);
    Claim("vhdl", function.fname + "controller", &function, origin);
    if (function.onnios == 0) {
        Claim("vhdl", function.fname + "_function", &function, origin);
    }
    CheckParameters(function);
    CheckPlacement(function);
}

// An array that travels as one word (by value, or by reference without the shared memory) gives
// the block its first element only: the function would not compute what the program does.
void SystemChecker::CheckOneWordRegions(const CFunction& function) {
    const bool shared = function.project == &root_ && root_.sharedram != 0;
    for (const CParameter* p = function.parameters; p != nullptr; p = p->next) {
        if (p->asterix == 1 && p->words > kMaxRegionWords) {
            problems_.push_back(Format(
                "the %s cannot run outside its processor: its parameter %s points to %d elements, "
                "more than the %d words the shared memory can hold",
                Describe(function).c_str(), p->pname.c_str(), p->words, kMaxRegionWords));
        } else if (p->asterix == 1 && p->words > 1 && (p->byvalue != 0 || !shared)) {
            problems_.push_back(Format(
                "the %s cannot run outside its processor: its parameter %s points to %d elements, "
                "and one word reaches the block (pass it by reference, with the shared memory on)",
                Describe(function).c_str(), p->pname.c_str(), p->words));
        }
    }
}

// What the C file says stands in the way of running the function where it is placed.
void SystemChecker::CheckPlacement(const CFunction& function) {
    for (const std::string& obstacle : function.outside_obstacles) {
        problems_.push_back("the " + Describe(function) +
                            " cannot run outside its processor: " + obstacle);
    }
    if (function.onnios != 1) {
        CheckOneWordRegions(function);
        return;
    }
    for (const std::string& obstacle : function.slave_obstacles) {
        problems_.push_back("the " + Describe(function) + " cannot run on a slave processor: " +
                            obstacle);
    }
}

void SystemChecker::CheckParameters(const CFunction& function) {
    int count = 0;
    std::map<std::string, std::string> seen;
    for (const CParameter* p = function.parameters; p != nullptr; p = p->next) {
        ++count;
        if (!IsCIdentifier(p->pname) || !FitsVhdl(p->pname)) {
            problems_.push_back(
                Format("parameter %d (\"%s\") of the %s needs a name that C and "
                       "VHDL can take: a letter first, then letters, digits and "
                       "single \"_\", not \"_\" at the end",
                       count, p->pname.c_str(), Describe(function).c_str()));
            continue;
        }
        const auto [other, inserted] = seen.emplace(Lower(p->pname), p->pname);
        if (!inserted) {
            problems_.push_back("the parameters " + other->second + " and " + p->pname +
                                " of the " + Describe(function) +
                                " clash (VHDL does not tell case apart)");
        }
    }
    if (count > kMaxParametersPerFunction) {
        problems_.push_back(Format("the %s has %d parameters; at most %d can be",
                                   Describe(function).c_str(), count, kMaxParametersPerFunction));
    }
}

bool SystemChecker::Claim(const std::string& scope, const std::string& name, const void* owner,
                          const std::string& origin) {
    const auto [other, inserted] =
        claimed_.emplace(scope + ":" + Lower(name), Claimant{owner, origin});
    if (inserted || other->second.owner == owner) {
        return true;
    }
    const char* what = scope == "vhdl" ? "the design unit " : "the name ";
    problems_.push_back(std::string(what) + name + " would be made twice: by the " +
                        other->second.origin + " and by the " + origin);
    return false;
}

// Slave processors and subsystems get folders of their own in their processor's C folder, beside
// the processor's "src" and its kit.
void SystemChecker::CheckFolderNames(const CProject& project) {
    std::vector<std::string> taken = {"src", "compile_script"};
    const std::string kit =
        FilesDir + (&project == &root_ ? "nios_master/nios_master_custom_sdk/"
                                       : "nios_subsystem/nios_subsystem_custom_sdk/");
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kit, error)) {
        taken.push_back(entry.path().filename().string());
    }
    for (const CFunction* f = project.functions; f != nullptr; f = f->next) {
        if (f->onnios == 1 && std::find(taken.begin(), taken.end(), f->fname) != taken.end()) {
            problems_.push_back("the " + Describe(*f) + " would get the folder " + project.c_dir +
                                f->fname + "/, which the processor's own files use");
        }
    }
}

bool IsEntryOf(const std::string& entry, const struct stat& file) {
    struct stat status {};
    return ::lstat(entry.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_dev == file.st_dev && status.st_ino == file.st_ino;
}

// What C generation writes into a program's "src" folder, by name, with what it is.
std::map<std::string, std::string> ProgramFolderFiles(const CProject& project, bool isRoot) {
    const std::string program = isRoot ? FileNamePart(project.c_file) : project.projname + ".c";
    std::map<std::string, std::string> files = {{program, "main program"}};
    if (!isRoot) {
        files.emplace(program + "c", "program before its rewriting");
    }
    // The support files go last: a program of their name is what the check must find.
    for (const char* support : {"kestrova.h", "kestrova.c"}) {
        if (!files.emplace(support, "support file").second) {
            files[support] = "main program, named as a support file";
        }
    }
    return files;
}

// The user's headers are copied into every program's folder, at their place relative to the C
// file: none may land where a generated file goes, and no program may take a support file's name.
std::vector<std::string> CopiedHeaderClashes(const CProject& root,
                                             const std::vector<std::string>& headers) {
    std::vector<std::string> problems;
    const std::string base = DirectoryPart(root.c_file);
    const auto check = [&](const std::string& folder,
                           const std::map<std::string, std::string>& files) {
        for (const auto& [name, what] : files) {
            if (what == "main program, named as a support file") {
                problems.push_back("the main program in " + folder + " would be named " + name +
                                   ", as Kestrova's support file there: rename it");
            }
        }
        for (const std::string& header : headers) {
            const std::string relative =
                header.rfind(base, 0) == 0 ? header.substr(base.size()) : std::string();
            if (const auto found = files.find(relative); found != files.end()) {
                problems.push_back("your " + header + " would be copied over the " + found->second +
                                   " " + folder + relative + ": rename it");
            }
        }
    };
    for (const CProject* project : SystemProjects(root)) {
        check(project->c_dir + "src/", ProgramFolderFiles(*project, project == &root));
        for (const CFunction* f = project->functions; f != nullptr; f = f->next) {
            if (f->onnios == 1 && !f->IsSubsystem()) {
                check(project->c_dir + f->fname + "/src/", {{f->fname + ".c", "slave program"}});
            }
        }
    }
    return problems;
}

// The files of the project that C generation writes from scratch.
std::vector<std::string> CGenerationOutputs(const CProject& root) {
    std::vector<std::string> outputs;
    for (const CProject* project : SystemProjects(root)) {
        outputs.push_back(project->src_file);
        if (project != &root) {
            outputs.push_back(project->src_file + "c");
        }
        outputs.push_back(project->c_dir + "src/kestrova.h");
        outputs.push_back(project->c_dir + "src/kestrova.c");
        for (const CFunction* f = project->functions; f != nullptr; f = f->next) {
            if (f->onnios == 1 && !f->IsSubsystem()) {
                outputs.push_back(project->c_dir + f->fname + "/src/" + f->fname + ".c");
            }
        }
    }
    return outputs;
}

}  // namespace

std::vector<std::string> SystemProblems(const CProject& root) { return SystemChecker(root).Run(); }

int CheckSystem(const CProject& root) {
    const std::vector<std::string> problems = SystemProblems(root);
    if (problems.empty()) {
        return 1;
    }
    std::string text = "The system can not be generated:";
    for (const std::string& problem : problems) {
        text += "\n- " + problem;
    }
    Log.WriteText(text + "\n");
    ShowWarning(text);
    return 0;
}

std::vector<std::string> CSourceProblems(const CProject& root) {
    std::vector<std::string> sources = QuotedHeaders(root.c_file);
    std::vector<std::string> problems = CopiedHeaderClashes(root, sources);
    sources.insert(sources.begin(), root.c_file);
    for (const std::string& source : sources) {
        struct stat file {};
        if (::stat(source.c_str(), &file) != 0) {
            continue;
        }
        for (const std::string& output : CGenerationOutputs(root)) {
            if (IsEntryOf(output, file)) {
                problems.push_back(
                    "Generate C would write " + output + ", which is your C source " + source +
                    ". Kestrova never writes your sources: keep them out of " + root.c_dir + ".");
            }
        }
    }
    return problems;
}

int CheckCSources(const CProject& root) {
    const std::vector<std::string> problems = CSourceProblems(root);
    if (problems.empty()) {
        return 1;
    }
    std::string text = problems.size() == 1 ? problems.front() : "C generation can not go on:";
    for (size_t i = 0; problems.size() > 1 && i < problems.size(); ++i) {
        text += "\n- " + problems[i];
    }
    Log.WriteText(text + "\n");
    ShowWarning(text);
    return 0;
}

}  // namespace kestrova
