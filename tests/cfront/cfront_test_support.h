// Helpers of the C front-end tests: parsing a text, and the same source with either line end.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "cfront/cfront.h"
#include "support/test_support.h"

namespace kestrova::testing {

// Parses the text; the result of the parse.
int ParseText(CProgram& program, const std::string& text);

// Parses the file and checks that every recorded position points at the bytes it names: each
// function's name and closing brace, each call's callee and statement end.
void ExpectPositionsPointAtTheirBytes(const std::string& path);

// The text with every LF preceded by CR.
std::string WithCrLf(const std::string& text);

// Parses sources that must parse without any message.
class ParsingTest : public KestrovaTest {
protected:
    CProgram Parsed(const std::string& source);
};

// Runs body in a child process whose memory may grow by at most bytes past what it holds at its
// start. The child's exit: 0 when body returned true, 1 when false, 2 when the limit could not be
// set, 128 and the signal when one ended it. None under a sanitizer, whose shadow memory does not
// fit under such a limit.
std::optional<int> RunUnderMemoryLimit(size_t bytes, const std::function<bool()>& body);

// Whether the source parses under such a limit, and the program passes the check.
std::optional<int> ParseUnderMemoryLimit(std::string source, size_t bytes,
                                         const std::function<bool(const CProgram&)>& check);

enum class LineEnd { kLf, kCrLf };
std::string WithLineEnd(const std::string& text, LineEnd lineEnd);
const char* LineEndName(LineEnd lineEnd);

}  // namespace kestrova::testing
