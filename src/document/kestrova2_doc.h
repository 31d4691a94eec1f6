// The document: owns the root project, the shared-memory block and the parsed C program of the
// one open file, opens project files and C sources into them, saves the project back, reloads
// and closes. The framework duties that a GUI would add (path name, title, recent files) are here
// too, so that the batch tool behaves alike.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cfront/cfront.h"
#include "model/memory.h"
#include "model/project.h"

namespace kestrova {

// An open is all or nothing: one that fails leaves the document as it was.
enum class DocumentState {
    kEmpty,   // nothing opened yet
    kOpen,    // a root project with its functions
    kClosed,  // the document was closed
};

class CKestrova2Doc {
  public:
    CKestrova2Doc();  // opens the message log
    ~CKestrova2Doc();
    CKestrova2Doc(const CKestrova2Doc&) = delete;
    CKestrova2Doc& operator=(const CKestrova2Doc&) = delete;

    // The document operations proper.
    int OnNewDocument();
    int OnOpenDocument(const std::string& path);
    // Saving a document read from a C file writes the project file beside it; one that is there
    // already and was not read into this document is replaced only once the user says so (asked
    // here unless replaceConfirmed).
    int OnSaveDocument(const std::string& path, bool replaceConfirmed = false);
    void OnCloseDocument();

    // What the framework does around them: the path is made absolute, and after success the
    // document takes the path as its name and it goes to the recent files.
    int OpenFile(const std::string& path);
    int SaveAs(const std::string& path, bool replaceConfirmed = false);
    // Opens the current path again, with no change of name; 0 when there is none, and when the
    // user would rather keep the changes made since the last open or save.
    int Reload();

    // The project file that saving to the path would replace without its being the one this
    // document was read from or saved to; empty when there is none.
    std::string ProjectFileAtRisk(const std::string& path) const;

    const std::string& PathName() const { return pathName_; }
    std::string Title() const;
    DocumentState State() const { return state_; }

    // Whether the model has changed since it was last opened, saved or made new; the diagram and
    // the commands that change the model set it, so that nothing is closed without asking.
    void SetModified(bool modified) { modified_ = modified; }
    bool IsModified() const { return modified_; }

    // The partition as a save would write it, with the shared-memory choice: what an undo step
    // keeps. Restoring one puts that partition back in place of the project and memory, keeping
    // what the C file told of each function; false, with the model unchanged, when it cannot be
    // read back.
    std::string PartitionState() const;
    bool RestorePartitionState(const std::string& state);

    // Called with every path that joins the recent-file list.
    std::function<void(const std::string&)> onRecentFile;

    std::unique_ptr<CProject> project;
    std::unique_ptr<CMemory> memory;
    std::unique_ptr<CProgram> program;  // the parsed C program of the open file

  private:
    struct Contents;
    static int OpenProjectFile(const std::string& path, Contents& contents);
    static int OpenCSource(const std::string& path, Contents& contents);
    void DeleteContents();
    void SetPathName(const std::string& path);

    std::string pathName_;
    std::string projectFile_;  // the project file the model was read from or last saved to
    DocumentState state_ = DocumentState::kEmpty;
    bool modified_ = false;
};

}  // namespace kestrova
