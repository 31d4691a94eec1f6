// What one generator run writes into the project. Every file is written once per run however
// often the system asks for it, with LF line ends, whole or not at all (project_output.h), never
// outside the project's folder and never over the user's C sources; the previous version is kept
// under its name followed by "_old". Each file gets its "Generating" line in the log, and every
// failure its reason there; the run goes on past a failed file and reports through its flag.
//
// The files the user is meant to take over (a hardware function's VHDL, the synthesis settings)
// are written only while absent or still exactly what Kestrova wrote. Once edited they are the
// user's: when the generated text has moved on (a hardware file whose ports no longer match),
// the new text goes beside it as "<name>.new", with a warning.
#pragma once

#include <sys/types.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/project_output.h"
#include "generate/user_files.h"

namespace kestrova {

class CProject;
class ParamNode;
class TemplateProcessor;

class GeneratedOutputs {
  public:
    enum class UserFile {
        kHardware,  // VHDL: the user's file must keep the generated entity's ports
        kSettings,  // any text: the user's file stands as long as the generated text is the same
    };

    // failed: the run's failure flag, set at every failure and never cleared here.
    GeneratedOutputs(const CProject& root, int& failed);

    // Expands the installation's template into the output.
    bool Generate(TemplateProcessor& processor, const std::string& templateName,
                  const std::string& output, ParamNode* tree);
    bool GenerateForUser(TemplateProcessor& processor, const std::string& templateName,
                         const std::string& output, ParamNode* tree, UserFile kind);
    // Copies a file in, with the copy lines in the log.
    bool Copy(const std::string& from, const std::string& to);
    // Writes bytes made by other means (origin says which), without a line in the log.
    bool WriteMade(const std::string& path, std::string_view bytes, const std::string& origin);

    // A file that no output may replace: the user's C source and its headers.
    void Protect(const std::string& path);

    // Writes the files of the user's that are still Kestrova's, and the record of them: call once
    // every output has been generated.
    void Finish();
    // The user's hardware files whose ports no longer match, each with a ".new" beside it.
    const std::set<std::string>& OutdatedHardware() const { return outdatedHardware_; }

    const OutputOptions& Options() const { return options_; }

  private:
    bool Expand(TemplateProcessor& processor, const std::string& templateName, ParamNode* tree,
                std::string& text);
    // Whether to write the path now: once per run from one origin (a template, a copied file);
    // a second origin for a path that has one is a failure, not a silent overwrite.
    bool FirstTimeInRun(const std::string& path, const std::string& origin);
    bool KeepUserFile(const std::string& output, const std::string& current,
                      const std::string& generated, UserFile kind);
    void Fail(const std::string& path, const std::string& reason);
    bool Write(const std::string& path, std::string_view bytes, bool keepBackup = true);
    void WriteUserFiles();
    void SaveRecord();

    OutputOptions options_;
    int& failed_;
    UserFileRecord record_;
    std::map<std::string, std::string> done_;  // path: its origin
    std::set<std::pair<dev_t, ino_t>> protected_;
    std::set<std::string> outdatedHardware_;
    std::vector<std::pair<std::string, std::string>> userWrites_;  // path, text
};

// The delimiters of Tcl, text and C templates; VHDL templates use the processor's own "{" "}".
void UsePercentDelimiters(TemplateProcessor& processor);

// A carriage return before a line feed goes: the templates keep CR LF for their whitespace rule,
// the tools that read the outputs on this system want LF.
void ToLineFeeds(std::string& text);

}  // namespace kestrova
