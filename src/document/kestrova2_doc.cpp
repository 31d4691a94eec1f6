#include "document/kestrova2_doc.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "core/atomic_file.h"
#include "core/message_log.h"
#include "core/paths.h"
#include "core/project_output.h"
#include "core/prompts.h"
#include "core/read_file.h"
#include "model/function.h"
#include "model/list_file.h"
#include "model/parameter.h"
#include "model/project_directories.h"
#include "model/project_file.h"

namespace kestrova {

CKestrova2Doc::CKestrova2Doc() { Log.Open(); }

CKestrova2Doc::~CKestrova2Doc() { DeleteContents(); }

void CKestrova2Doc::DeleteContents() {
    project.reset();
    memory.reset();
    program.reset();
}

int CKestrova2Doc::OnNewDocument() {
    pathName_.clear();
    projectFile_.clear();
    modified_ = false;
    return 1;
}

// What an open makes; it joins the document only when the whole open succeeded.
struct CKestrova2Doc::Contents {
    std::unique_ptr<CProject> project = std::make_unique<CProject>();
    std::unique_ptr<CMemory> memory = std::make_unique<CMemory>();
    std::unique_ptr<CProgram> program = std::make_unique<CProgram>();
};

int CKestrova2Doc::OnOpenDocument(const std::string& path) {
    Contents contents;
    const std::string extension = ExtensionOf(path);
    int opened = 0;
    if (extension == "kpr") {
        opened = OpenProjectFile(path, contents);
    } else if (extension == "c") {
        opened = OpenCSource(path, contents);
    } else {
        ShowWarning("File Extension not recognized (should be .c or .kpr): " + path);
    }
    if (!opened) {
        return 0;
    }
    NoteProgramFacts(*contents.project);
    project = std::move(contents.project);
    memory = std::move(contents.memory);
    program = std::move(contents.program);
    projectFile_ = extension == "kpr" ? path : std::string();
    state_ = DocumentState::kOpen;
    modified_ = false;
    return 1;
}

int CKestrova2Doc::OpenProjectFile(const std::string& path, Contents& contents) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        ShowWarning("Can not open file " + path + ": " + SystemError(errno));
        return 0;
    }
    ListFile listFile;
    std::unique_ptr<ListNode> tree = listFile.ReadSingleList(bytes, path);
    if (!tree) {
        return 0;
    }
    CProject& project = *contents.project;
    if (!ReadProject(*tree, project)) {
        ShowWarning("Project not created: " + path);
        return 0;
    }
    project.projname = "root";
    RelocateMovedProject(project, path);
    // The memory block shows what the file says, so that the choice survives a save and an open.
    contents.memory->shared = project.sharedram;
    return 1;
}

int CKestrova2Doc::OpenCSource(const std::string& path, Contents& contents) {
    CProject& project = *contents.project;
    project.c_file = path;
    project.dir = DirectoryPart(path);
    project.projname = "root";
    std::string source;
    if (!ReadSourceFile(path, source)) {
        ShowWarning("Can not open file " + path + ": " + SystemError(errno));
        return 0;
    }
    if (ParseSourceOf(*contents.program, std::move(source), path) != 0) {
        ShowWarning("Can not get program: " + path);
        Log.Write("buf length: %d\n\n", CapturedLength());
        Log.WriteText(CapturedText());
        return 0;
    }
    if (!BuildFromProgram(project, *contents.program)) {
        ShowWarning("Can not get project: " + path);
        return 0;
    }
    return 1;
}

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, error);
}

}  // namespace

std::string CKestrova2Doc::ProjectFileAtRisk(const std::string& path) const {
    if (ExtensionOf(path) != "c") {
        return {};  // the user named the file to write
    }
    const std::string target = ReplaceExtension(path, "kpr");
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(target, error)) ||
        SameFile(target, projectFile_)) {
        return {};
    }
    return target;
}

int CKestrova2Doc::OnSaveDocument(const std::string& path, bool replaceConfirmed) {
    if (!project) {
        return 0;
    }
    const std::string atRisk = ProjectFileAtRisk(path);
    if (!atRisk.empty() && !replaceConfirmed &&
        !AskYesNo(atRisk + " holds a project that this document was not read from. Replace it?")) {
        return 0;
    }
    if (memory) {
        project->sharedram = memory->shared;
    }
    PrepareProjectDirectories(*project);
    std::unique_ptr<ListNode> tree = BuildProjectList(*project);
    std::ostringstream bytes;
    ListFile().Write(bytes, *tree);

    const bool fromCSource = ExtensionOf(path) == "c";
    const std::string target = fromCSource ? ReplaceExtension(path, "kpr") : path;
    const WriteResult written = WriteFileAtomically(target, bytes.str());
    const std::string why = SystemError(errno);
    switch (written) {
        case WriteResult::kCannotCreate:
            ShowWarning("Error while creating file " + target + ": " + why);
            return 0;
        case WriteResult::kCannotWrite:
            ShowWarning("Error while writing file " + target + ": " + why +
                        "; the earlier file is unchanged");
            return 0;
        case WriteResult::kOk:
            break;
    }
    if (fromCSource) {
        SetPathName(MakeAbsolute(target));
    }
    projectFile_ = MakeAbsolute(target);
    modified_ = false;
    return 1;
}

namespace {

constexpr std::string_view kSharedKey = "\nshared ";

void CollectFunctions(CProject& project, std::map<std::string, CFunction*>& byName) {
    for (CFunction* function = project.functions; function != nullptr; function = function->next) {
        byName.emplace(function->fname, function);
        if (function->subproject != nullptr) {
            CollectFunctions(*function->subproject, byName);
        }
    }
}

// What the C file and the tools told of each function is not in a saved partition.
void KeepNotedFacts(CProject& from, CProject& to) {
    std::map<std::string, CFunction*> earlier;
    CollectFunctions(from, earlier);
    std::map<std::string, CFunction*> restored;
    CollectFunctions(to, restored);
    for (auto& [name, function] : restored) {
        const auto found = earlier.find(name);
        if (found == earlier.end()) {
            continue;
        }
        const CFunction& before = *found->second;
        function->outside_obstacles = before.outside_obstacles;
        function->slave_obstacles = before.slave_obstacles;
        function->file_variables = before.file_variables;
        function->profile = before.profile;
        const CParameter* old = before.parameters;
        for (CParameter* parameter = function->parameters; parameter != nullptr && old != nullptr;
             parameter = parameter->next, old = old->next) {
            parameter->words = old->words;
        }
    }
}

}  // namespace

std::string CKestrova2Doc::PartitionState() const {
    std::ostringstream text;
    if (project) {
        ListFile().Write(text, *BuildProjectList(*project));
    }
    if (memory) {
        text << kSharedKey << memory->shared;
    }
    return text.str();
}

bool CKestrova2Doc::RestorePartitionState(const std::string& state) {
    if (!project) {
        return false;
    }
    const size_t key = state.rfind(kSharedKey);
    const std::string list = state.substr(0, key);
    ListFile listFile;
    std::unique_ptr<ListNode> tree = listFile.ReadSingleList(list, pathName_);
    auto restored = std::make_unique<CProject>();
    if (!tree || !ReadProject(*tree, *restored)) {
        return false;
    }
    restored->projname = "root";
    KeepNotedFacts(*project, *restored);
    project = std::move(restored);
    if (memory && key != std::string::npos) {
        memory->shared = std::atoi(state.c_str() + key + kSharedKey.size());
    }
    return true;
}

void CKestrova2Doc::OnCloseDocument() {
    DeleteContents();
    projectFile_.clear();
    modified_ = false;
    state_ = DocumentState::kClosed;
}

int CKestrova2Doc::OpenFile(const std::string& path) {
    const std::string absolute = MakeAbsolute(path);
    if (!OnOpenDocument(absolute)) {
        return 0;
    }
    SetPathName(absolute);
    return 1;
}

int CKestrova2Doc::SaveAs(const std::string& path, bool replaceConfirmed) {
    const std::string absolute = MakeAbsolute(path);
    if (!OnSaveDocument(absolute, replaceConfirmed)) {
        return 0;
    }
    if (ExtensionOf(absolute) != "c") {
        SetPathName(absolute);
    }
    return 1;
}

int CKestrova2Doc::Reload() {
    if (pathName_.empty()) {
        return 0;
    }
    if (modified_ && !AskYesNo("Discard the changes to " + Title() + "?")) {
        return 0;
    }
    return OnOpenDocument(pathName_);
}

std::string CKestrova2Doc::Title() const {
    return pathName_.empty() ? std::string("Kestrova") : FileNamePart(pathName_);
}

void CKestrova2Doc::SetPathName(const std::string& path) {
    pathName_ = path;
    if (onRecentFile) {
        onRecentFile(path);
    }
}

}  // namespace kestrova
