#include <algorithm>
#include <istream>
#include <iterator>
#include <new>
#include <sstream>

#include "cfront/c_lexer.h"
#include "cfront/c_parser.h"
#include "cfront/cfront.h"
#include "cfront/parse_data.h"
#include "cfront/parse_error.h"
#include "core/message_log.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/read_file.h"
#include "core/trace.h"

namespace kestrova {

namespace {

struct Outcome {
    int result = 1;
    std::string message;  // the lexer's, else the parser's
    int errorPosition = 0;
    std::string errorToken;
    std::string errorMacro;
    std::string brokenHeaders;
    std::string captured;
    size_t capturedLength = 0;
    // The captured text is the source's first capturedLength bytes, not yet cut from it.
    bool capturedFromSource = false;
};

// Room for the records of a source's functions from the start spares the moves, onto fresh pages,
// of every doubling as they come: one for each 128 bytes, which the densest sources come near,
// and no more than 64 MiB of them. Room never filled is never written, and the pages of a large
// block that are not written take no memory; where even the room cannot be had (a limit on the
// process's memory), the records grow as they come.
void ReserveFunctionRecords(CProgram& program, size_t sourceSize) {
    constexpr size_t kSourceBytesPerFunction = 128;
    constexpr size_t kMostRecords = (size_t{64} << 20) / sizeof(CFuncDef);
    const size_t records = std::min(sourceSize / kSourceBytesPerFunction, kMostRecords);
    if (program.functions.capacity() - program.functions.size() >= records) {
        return;
    }
    try {
        program.functions.reserve(program.functions.size() + records);
    } catch (const std::bad_alloc&) {
    }
}

// With owned, the source is the bytes it holds, handed to the lexer; after a parse that fails they
// are back in owned for the next try and the report, and the captured text may be their beginning
// (capturedFromSource); after one that succeeds they have gone into the captured text.
Outcome RunParse(CProgram& program, std::string_view source,
                 std::optional<std::string> includeFolder, CParser::Dialect dialect,
                 bool expandMacros = true, std::string* owned = nullptr) {
    ReserveFunctionRecords(program, owned != nullptr ? owned->size() : source.size());
    CParser parser(program, std::move(includeFolder), dialect);
    parser.SetMacroExpansion(expandMacros);
    CLexer lexer(parser);
    parser.Link(lexer);
    Outcome outcome;
    try {
        const bool ready =
            owned != nullptr ? lexer.SetOwnInput(std::move(*owned)) : lexer.SetInput(source);
        outcome.result = ready ? parser.Parse() : 1;
    } catch (const std::bad_alloc&) {
        outcome.result = 1;
    }
    outcome.message = lexer.Message();
    outcome.brokenHeaders = parser.BrokenHeaders();
    if (outcome.message.empty()) {
        outcome.errorPosition = parser.ErrorPosition();
        outcome.errorToken = parser.ErrorToken();
        outcome.errorMacro = parser.ErrorMacro();
        outcome.message = parser.Message();
    }
    outcome.capturedLength = lexer.CapturedLength();
    if (owned != nullptr && outcome.result != 0 && lexer.HoldsOwnInput()) {
        if (lexer.FoldedOwnInput()) {
            outcome.captured = lexer.TakeCapturedText();
        } else {
            outcome.capturedFromSource = true;
        }
        lexer.ReleaseInput(*owned);
    } else {
        outcome.captured = lexer.TakeCapturedText();
    }
    return outcome;
}

// Read through the stream's own interface, which turns a failing read into its bad state instead
// of letting the exception of the buffer below escape.
bool ReadStream(std::istream& in, std::string& bytes) {
    char buffer[65536];
    // A last block shorter than the buffer makes the stream test false although bytes arrived, so
    // gcount keeps the loop going: 70000 bytes come as 65536, then 4464, then none.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<size_t>(in.gcount()));
    }
    return !in.bad();
}

// The log, and with it the command line's standard error, shows where the parse stopped.
void LogWhereItStopped(const Outcome& outcome, std::string_view source, const std::string& file) {
    if (outcome.result == 0 || outcome.errorPosition <= 0) {
        return;
    }
    std::string detail = ParseErrorDetail(source, file, outcome.errorPosition, outcome.errorToken,
                                          outcome.errorMacro);
    if (!outcome.brokenHeaders.empty()) {
        detail += "  (" + outcome.brokenHeaders +
                  " did not parse before it: what the header defines after its error is unknown "
                  "here)\n";
    }
    Log.WriteText(detail);
}

// With owned, the source is its bytes, which are taken over (see RunParse).
int Parse(CProgram& program, std::string_view source, std::optional<std::string> includeFolder,
          bool showMessage, const std::string& file = "the C source",
          std::string* owned = nullptr) {
    const size_t before = program.functions.size();
    Outcome outcome =
        RunParse(program, source, includeFolder, CParser::Dialect::kExtended, true, owned);
    if (owned != nullptr) {
        // What a retry or the report of the error reads; after a success the bytes are gone.
        source = outcome.result != 0 ? std::string_view(*owned) : std::string_view();
    }
    const auto adopt = [&](CProgram& other) {
        program.functions.erase(program.functions.begin() + static_cast<std::ptrdiff_t>(before),
                                program.functions.end());
        std::move(other.functions.begin(), other.functions.end(),
                  std::back_inserter(program.functions));
        program.macro_positions = std::move(other.macro_positions);
        program.typedefs = std::move(other.typedefs);
        program.object_macros = std::move(other.object_macros);
        program.ambiguous_macros = std::move(other.ambiguous_macros);
        program.variables = std::move(other.variables);
        program.spelled_positions = std::move(other.spelled_positions);
    };
    // A source whose macros only parse unexpanded (a header's macro that uses a type of a system
    // header, which is not read) opens as it did before macros were expanded.
    if (outcome.result != 0) {
        CProgram unexpanded;
        Outcome second = RunParse(unexpanded, source, includeFolder, CParser::Dialect::kExtended,
                                  false);
        if (second.result == 0) {
            Log.Write("NOTE:  %s parses only with its macros unexpanded, as calls and names; "
                      "with them expanded: %s",
                      file.c_str(), outcome.message.c_str());
            adopt(unexpanded);
            outcome = std::move(second);
        }
    }
    // A source that only the original dialect reads, one that uses a later keyword as a name
    // («int inline;»), opens as it always did.
    if (outcome.result != 0) {
        CProgram original;
        Outcome second = RunParse(original, source, std::nullopt, CParser::Dialect::kOriginal);
        if (second.result == 0) {
            adopt(original);
            outcome = std::move(second);
        }
    }
    if (showMessage && !outcome.message.empty()) {
        LogWhereItStopped(outcome, source, file);
        ShowWarning(outcome.message);
    }
    if (outcome.capturedFromSource) {
        owned->resize(outcome.capturedLength);
        outcome.captured = std::move(*owned);
    }
    ParseData::Instance().SetCaptured(std::move(outcome.captured), outcome.capturedLength);
    if (TraceEnabled()) {
        std::ostringstream dump;
        program.Print(dump);
        Trace(dump.str());
    }
    return outcome.result;
}

}  // namespace

int ParseSource(CProgram& program, std::string_view source, std::optional<std::string> includeFolder) {
    return Parse(program, source, std::move(includeFolder), true);
}

// A failed read and an exception while collecting the bytes, such as running out of memory, both
// return 1 before any parsing, with the program untouched.
int ParseStream(CProgram& program, std::istream& in) {
    std::string bytes;
    try {
        if (!ReadStream(in, bytes)) {
            return 1;
        }
    } catch (const std::exception&) {
        return 1;
    }
    return ParseSource(program, bytes);
}

// For text already in memory that belongs to a file: the path supplies the include folder and the
// name shown in errors, and the file itself is not read here.
int ParseSourceOf(CProgram& program, std::string_view source, const std::string& path) {
    return Parse(program, source, DirectoryPart(path), true, path);
}

int ParseSourceOf(CProgram& program, std::string&& source, const std::string& path) {
    std::string owned = std::move(source);
    return Parse(program, {}, DirectoryPart(path), true, path, &owned);
}

bool ReadSourceFile(const std::string& path, std::string& bytes) {
    return ReadWholeFile(path, bytes, CLexer::kInputSpare);
}

int ParseFile(CProgram& program, const std::string& path) {
    std::string bytes;
    if (!ReadSourceFile(path, bytes)) {
        Trace("error with file");
        return 1;
    }
    return ParseSourceOf(program, std::move(bytes), path);
}

// Leaves the file's text in source for the caller, even when the parse fails; an unreadable file
// returns 1. Without showMessage, the error message and its detail are held back.
int ParseFileQuietly(CProgram& program, const std::string& path, std::string& source) {
    source.clear();
    if (!ReadWholeFile(path, source)) {
        return 1;
    }
    return Parse(program, source, DirectoryPart(path), false);
}

std::string_view CapturedText() { return ParseData::Instance().CapturedText(); }

int CapturedLength() { return static_cast<int>(ParseData::Instance().CapturedText().size()); }

}  // namespace kestrova
