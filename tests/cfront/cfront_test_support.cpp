#include "cfront_test_support.h"


namespace kestrova::testing {

int ParseText(CProgram& program, const std::string& text) {
    return ParseSource(program, text);
}

CProgram ParsingTest::Parsed(const std::string& source) {
    CProgram program;
    EXPECT_EQ(ParseText(program, source), 0) << source;
    EXPECT_TRUE(PromptTexts().empty()) << source;
    return program;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

std::string WithLineEnd(const std::string& text, LineEnd lineEnd) {
    return lineEnd == LineEnd::kCrLf ? WithCrLf(text) : text;
}

const char* LineEndName(LineEnd lineEnd) { return lineEnd == LineEnd::kCrLf ? "CrLf" : "Lf"; }

}  // namespace kestrova::testing
