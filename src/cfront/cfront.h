// The C front end: parses the user's C program into the program model, cuts a function's source
// out of it, rewrites a processor's source for partitioned execution, and builds the root project
// from the program.
//
// Positions in the model are 1-based byte numbers of the file as stored, a CR LF pair counting 2
// and a lone LF 1. Parses share the process-wide type-name table and captured text, so one parse
// runs at a time.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cfront/c_model.h"

namespace kestrova {

class CProject;

// Parse a C source into a fresh program; 0 when the whole source was recognised. A non-standard
// character or a syntax error is shown as a message; functions completed before an error stay.
// Headers of quoted includes are read from the folder of the source (a path ending in a
// separator, empty for the current directory) for the types they define; without a folder they
// are not read.
int ParseSource(CProgram& program, std::string_view source,
                std::optional<std::string> includeFolder = std::nullopt);
// The same for the bytes of the file at path, read already: its headers are read from its folder
// and the log names it where the parse stops.
int ParseSourceOf(CProgram& program, std::string_view source, const std::string& path);
// The same for bytes handed over, which the parse takes as they are rather than copying them;
// read by ReadSourceFile, they need not even move. For a source as large as memory.
int ParseSourceOf(CProgram& program, std::string&& source, const std::string& path);
bool ReadSourceFile(const std::string& path, std::string& bytes);  // as ReadWholeFile
// The same from a stream; 1 when it cannot be read.
int ParseStream(CProgram& program, std::istream& in);
// The same from a file, with the headers beside it; 1 when it cannot be opened or read.
int ParseFile(CProgram& program, const std::string& path);

// The same without any message, for a read that the user did not ask for; the bytes read go to
// source, which the positions of the program refer to.
int ParseFileQuietly(CProgram& program, const std::string& path, std::string& source);

// The quoted headers that a parse of the file reads, as paths, in the order they are first read:
// each is looked up beside the file that includes it; those that cannot be read are left out.
std::vector<std::string> QuotedHeaders(const std::string& path);

// The UTF-8 byte order mark that may open a source; it stands before the first line.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
inline bool HasByteOrderMark(std::string_view source) { return source.starts_with(kByteOrderMark); }

// What the most recent parse took from its input (line breaks as single LFs), for the log of a
// failed open.
std::string_view CapturedText();
int CapturedLength();

// The source that a separate compilation of the named function needs; false, with the buffer
// untouched, when the program does not define it or the source cannot be read.
bool ExtractFunctionSource(CProgram& program, std::string& buffer, const std::string& functionName,
                           const std::string& sourcePath);

// The source a slave processor's program starts from: the user's whole file, with its own main
// renamed to kSlaveUserMain so that the program's main can serve the mailbox. False when the
// program does not define the function or the file cannot be read.
inline constexpr std::string_view kSlaveUserMain = "kestrova_user_main";
bool SlaveProgramSource(const CProgram& program, const std::string& functionName,
                        const std::string& sourcePath, std::string& source);

// Call-graph services; callees are looked up by name and undefined ones ignored.
void MarkReachable(CProgram& program, CFuncDef& start);
void RemoveDuplicateCalls(CProgram& program);
// True when no function can reach itself through calls.
bool CheckRecursion(CProgram& program);

// The source rewritten for the processor of the project; 1 on success. Every call of a function
// placed outside the processor becomes a call of its stub, wherever it stands; the calls that
// cannot be rewritten (in an included file, say) are described in callsLeftAlone, one line each
// naming the file, the line and the function.
int RewriteSourceText(const CProject& project, const std::string& sourcePath,
                      std::string& rewritten, std::vector<std::string>* callsLeftAlone = nullptr);
// The same written to the output path; 1 on success.
int RewriteSource(const CProject& project, const std::string& outputPath,
                  const std::string& sourcePath);

// Appends to the project one function per void function of the program; returns 1.
int BuildFromProgram(CProject& project, const CProgram& program);

// Reads the root's C file again and notes in every function of the system, and in its parameters,
// what the program tells about running it outside its processor: what stands in the way, the
// file-scope variables it uses, how many elements each pointer parameter's region holds. A file
// that cannot be read or parsed leaves nothing noted, and shows no message.
void NoteProgramFacts(CProject& root);

}  // namespace kestrova
