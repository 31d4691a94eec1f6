#include "document/kestrova2_doc.h"

#include <sstream>

#include "core/atomic_file.h"
#include "core/message_log.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/read_file.h"
#include "model/list_file.h"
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
    modified_ = false;
    return 1;
}

int CKestrova2Doc::OnOpenDocument(const std::string& path) {
    DeleteContents();
    modified_ = false;
    project = std::make_unique<CProject>();
    memory = std::make_unique<CMemory>();
    program = std::make_unique<CProgram>();
    state_ = DocumentState::kHalfOpen;

    const std::string extension = ExtensionOf(path);
    if (extension == "kpr") {
        return OpenProjectFile(path);
    }
    if (extension == "c") {
        return OpenCSource(path);
    }
    ShowMessage("File Extension not recognized (should be .c or .kpr)");
    return 0;
}

int CKestrova2Doc::OpenProjectFile(const std::string& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        ShowMessage("Can not open file");
        return 0;
    }
    ListFile listFile;
    std::unique_ptr<ListNode> tree = listFile.Read(bytes, path);
    if (!tree) {
        DeleteContents();
        state_ = DocumentState::kClosed;
        return 0;
    }
    if (!ReadProject(*tree, *project)) {
        ShowMessage("Project not created");
        DeleteContents();
        state_ = DocumentState::kClosed;
        return 0;
    }
    project->projname = "root";
    RelocateMovedProject(*project, path);
    // The memory block shows what the file says, so that the choice survives a save and an open.
    memory->shared = project->sharedram;
    state_ = DocumentState::kOpen;
    return 1;
}

// A failure leaves the new objects as they are: the half-open state.
int CKestrova2Doc::OpenCSource(const std::string& path) {
    project->c_file = path;
    project->dir = DirectoryPart(path);
    project->projname = "root";
    std::string source;
    if (!ReadWholeFile(path, source)) {
        ShowMessage("Can not open file");
        return 0;
    }
    if (ParseSource(*program, source, DirectoryPart(path)) != 0) {
        ShowMessage("Can not get program");
        Log.Write("buf length: %d\n\n", CapturedLength());
        Log.WriteText(CapturedText());
        return 0;
    }
    if (!BuildFromProgram(*project, *program)) {
        ShowMessage("Can not get project");
        return 0;
    }
    state_ = DocumentState::kOpen;
    return 1;
}

int CKestrova2Doc::OnSaveDocument(const std::string& path) {
    if (!project) {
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
    switch (WriteFileAtomically(target, bytes.str())) {
        case WriteResult::kCannotCreate:
            ShowMessage("Error while creating file");
            return 0;
        case WriteResult::kCannotWrite:
            ShowMessage("Error while writing file; the earlier file is unchanged");
            return 0;
        case WriteResult::kOk:
            break;
    }
    if (fromCSource) {
        SetPathName(MakeAbsolute(target));
    }
    modified_ = false;
    return 1;
}

void CKestrova2Doc::OnCloseDocument() {
    DeleteContents();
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

int CKestrova2Doc::SaveAs(const std::string& path) {
    const std::string absolute = MakeAbsolute(path);
    if (!OnSaveDocument(absolute)) {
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
