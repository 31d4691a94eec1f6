#include <fstream>
#include <new>
#include <sstream>

#include "cfront/c_lexer.h"
#include "cfront/c_parser.h"
#include "cfront/cfront.h"
#include "cfront/parse_data.h"
#include "core/prompts.h"
#include "core/trace.h"

namespace kestrova {

namespace {

int RunParse(CParser& parser, CLexer& lexer, std::istream& in) {
    try {
        return lexer.SetInput(in) ? parser.Parse() : 1;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

}  // namespace

int ParseStream(CProgram& program, std::istream& in) {
    CParser parser(program);
    CLexer lexer(parser);
    parser.Link(lexer);
    const int result = RunParse(parser, lexer, in);
    if (!lexer.Message().empty()) {
        ShowMessage(lexer.Message());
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

int ParseFile(CProgram& program, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Trace("error with file");
        return 1;
    }
    return ParseStream(program, in);
}

std::string_view CapturedText() { return ParseData::Instance().CapturedText(); }

int CapturedLength() { return static_cast<int>(ParseData::Instance().CapturedText().size()); }

}  // namespace kestrova
