// Reading what the tools write, for a console that highlights it: which lines are errors and
// warnings of the compilers, GHDL, Yosys and the stand-ins, and which name a file and a line.
//
//   gcc    prog.c:12:5: error: ...      prog.c:3: warning: ...     gcc: error: ...
//   GHDL   system.vhd:12:5:error: ...   ghdl:error: ...
//   Yosys  ERROR: ...  Warning: ...     top.v:7: ERROR: ...
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

enum class ToolLineKind { kPlain, kError, kWarning, kNote };

ToolLineKind ClassifyToolLine(std::string_view line);

struct FileReference {
    std::string path;  // as the line writes it
    int line = 0;
    int column = 0;  // 0 when the line gives none
};

// The first «path:line[:column]:» of the line, the path free of blanks and colons; none when the
// line names no file.
std::optional<FileReference> FindFileReference(std::string_view line);

struct LocatedFile {
    std::optional<std::filesystem::path> path;
    bool ambiguous = false;  // none taken: more than one file below ends as written
};

// The file a line of a tool that ran in `workingDirectory` names: the path as written, taken from
// there; else the one file below it (at most three folders down) whose path ends as written, since
// the scripts change folder and the stand-ins work on copies.
LocatedFile LocateNamedFile(const std::filesystem::path& workingDirectory, std::string_view named);

}  // namespace kestrova
