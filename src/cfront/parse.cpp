#include <istream>
#include <new>
#include <sstream>

#include "cfront/c_lexer.h"
#include "cfront/c_parser.h"
#include "cfront/cfront.h"
#include "cfront/parse_data.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/read_file.h"
#include "core/trace.h"

namespace kestrova {

namespace {

int RunParse(CParser& parser, CLexer& lexer, std::string_view source) {
    try {
        return lexer.SetInput(source) ? parser.Parse() : 1;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

// Read through the stream's own interface, which turns a failing read into its bad state instead
// of letting the exception of the buffer below escape.
bool ReadStream(std::istream& in, std::string& bytes) {
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<size_t>(in.gcount()));
    }
    return !in.bad();
}

}  // namespace

int ParseSource(CProgram& program, std::string_view source, std::optional<std::string> includeFolder) {
    CParser parser(program, std::move(includeFolder));
    CLexer lexer(parser);
    parser.Link(lexer);
    const int result = RunParse(parser, lexer, source);
    if (const std::string message = lexer.Message(); !message.empty()) {
        ShowMessage(message);
    } else if (!parser.Message().empty()) {
        ShowMessage(parser.Message());
    }
    const size_t length = lexer.CapturedLength();
    ParseData::Instance().SetCaptured(lexer.TakeCapturedText(), length);
    if (TraceEnabled()) {
        std::ostringstream dump;
        program.Print(dump);
        Trace(dump.str());
    }
    return result;
}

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

int ParseFile(CProgram& program, const std::string& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        Trace("error with file");
        return 1;
    }
    return ParseSource(program, bytes, DirectoryPart(path));
}

std::string_view CapturedText() { return ParseData::Instance().CapturedText(); }

int CapturedLength() { return static_cast<int>(ParseData::Instance().CapturedText().size()); }

}  // namespace kestrova
