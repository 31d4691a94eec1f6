/*
 * Runs the scanner on small sources and compares what it yields: token codes, texts, byte
 * positions, its last message and its line count. The table cases go through a helper that scans a
 * source to its end and gathers the results in one value, which the tests then compare with
 * expected lists. Two further groups vary the stored form of the input: line ends as LF or CR LF,
 * and buffers handed over with or without room behind the bytes. Positions count from 1
 * throughout, so a token at position p starts at index p - 1 of the source.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cfront/c_lexer.h"
#include "cfront_test_support.h"
#include "support/test_support.h"

namespace kestrova::testing {
namespace {

// The token codes the parser and the lexer share.
constexpr int kIdentifier = 257;
// A one-character token has the character itself as its code, as ';' and '<' do in the cases
// below, so the named codes lie above the byte range. They are written out here as numbers: if the
// shared codes are renumbered, these must follow.
constexpr int kConstant = 258;
constexpr int kStringLiteral = 259;
constexpr int kRightAssign = 278;
constexpr int kTypeName = 282;
constexpr int kInt = 290;
constexpr int kEllipsis = 302;
constexpr int kTimeT = 304;
constexpr int kReturn = 316;
constexpr int kAsmText = 317;

// Stands in for the parser as the one who tells type names from other identifiers; a test fills
// the set before it scans.
class NamesQuery : public TypeNameQuery {
public:
    // The set has no transparent comparison, so the view is turned into a string for the lookup; a
    // count of 0 or 1 becomes the answer.
    bool IsTypeName(std::string_view name) const override { return names.count(std::string(name)); }
    std::set<std::string> names;
};

struct Token {
    int code;
    std::string text;
    int position;
    // Compares code, text and position together, which lets EXPECT_EQ take whole token lists.
    bool operator==(const Token&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, where it
// would otherwise show the raw bytes of the struct.
void PrintTo(const Token& token, std::ostream* out) {
    *out << "{" << token.code << ", \"" << token.text << "\", " << token.position << "}";
}

struct Scan {
    std::vector<Token> tokens;
    std::string message;
    int line = 0;
};

// The expectation on the input does not stop the function, since an ASSERT needs a function that
// returns void.
Scan ScanAll(const std::string& source, const TypeNameQuery& query) {
    CLexer lexer(query);
    EXPECT_TRUE(lexer.SetInput(source));
    Scan scan;
    // Code 0 marks the end of the input and is not recorded. Each text is copied into a string of
    // its own, because the lexer ends with this function while the tokens are returned.
    while (const int code = lexer.NextToken()) {
        scan.tokens.push_back({code, std::string(lexer.TokenText()), lexer.TokenPosition()});
    }
    // Read after the end token, so the message is the last one given and the line is the one where
    // the input ends.
    scan.message = lexer.Message();
    scan.line = lexer.Line();
    return scan;
}

// The temporary query lives until the whole call has returned, so it outlasts the lexer that
// consults it. With no names in it, words that are not keywords come back as identifiers.
Scan ScanAll(const std::string& source) { return ScanAll(source, NamesQuery()); }

struct TokenCase {
    const char* name;
    // A string rather than a character pointer, so that a case can hold a NUL byte, given with an
    // explicit length.
    std::string source;
    std::vector<Token> tokens;
    std::string message;  // the last non-standard-character message, or ""
};

class LexerTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(LexerTokens, YieldsTheTokensAndMessage) {
    const Scan scan = ScanAll(GetParam().source);
    EXPECT_EQ(scan.tokens, GetParam().tokens);
    EXPECT_EQ(scan.message, GetParam().message);
}

const std::string kStray = "Found non-standard character at line 1\n";

// Skipped bytes still count: in "a @b" the sign is dropped and b stands at 4. An unclosed quote
// costs only itself, so scanning resumes at the next byte. Only a literal 0 condition hides its
// branch; in IfZeroElif the branches of "#elif X" and "#else" are both read, giving c at 27 and d
// at 35. The case names become test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, LexerTokens,
    ::testing::Values(
        TokenCase{"Declaration", "int x;", {{kInt, "int", 1}, {kIdentifier, "x", 5}, {';', ";", 6}}, ""},
        TokenCase{"TimeTIsAKeyword", "time_t t;",
                  {{kTimeT, "time_t", 1}, {kIdentifier, "t", 8}, {';', ";", 9}}, ""},
        TokenCase{"KeywordPrefixIsAName", "time_tx integer", {{kIdentifier, "time_tx", 1}, {kIdentifier, "integer", 9}}, ""},
        TokenCase{"DollarInName", "a$b", {{kIdentifier, "a$b", 1}}, ""},
        TokenCase{"AtSignDropped", "a @b", {{kIdentifier, "a", 1}, {kIdentifier, "b", 4}}, kStray},
        TokenCase{"GraveDropped", "`", {}, kStray},
        TokenCase{"HexWithSuffix", "0x1Fu", {{kConstant, "0x1Fu", 1}}, ""},
        TokenCase{"HexWithoutDigits", "0x", {{kConstant, "0", 1}, {kIdentifier, "x", 2}}, ""},
        TokenCase{"NonOctalDigits", "019", {{kConstant, "019", 1}}, ""},
        TokenCase{"Floats", "1. .5e-3F 1e5",
                  {{kConstant, "1.", 1}, {kConstant, ".5e-3F", 4}, {kConstant, "1e5", 11}}, ""},
        TokenCase{"ExponentWithoutDigits", "1e", {{kConstant, "1", 1}, {kIdentifier, "e", 2}}, ""},
        TokenCase{"CharacterConstants", "'ab' '\\'' L'a'",
                  {{kConstant, "'ab'", 1}, {kConstant, "'\\''", 6}, {kConstant, "L'a'", 11}}, ""},
        TokenCase{"EmptyCharacterConstant", "''", {}, kStray},
        TokenCase{"StringWithEscapes", "\"a\\\"b\" \"c\"",
                  {{kStringLiteral, "\"a\\\"b\"", 1}, {kStringLiteral, "\"c\"", 8}}, ""},
        TokenCase{"StringAcrossLines", "\"a\nb\"", {{kStringLiteral, "\"a\nb\"", 1}}, ""},
        TokenCase{"UnclosedQuoteResumesAfterIt", "\"abc", {{kIdentifier, "abc", 2}}, kStray},
        TokenCase{"EscapedQuotesNeverClose", "\"\\\"\\\"", {}, kStray},
        TokenCase{"EscapedQuotesThenClose", "\"\\\"\\\"\" x", {{kStringLiteral, "\"\\\"\\\"\"", 1}, {kIdentifier, "x", 8}}, ""},
        TokenCase{"EscapedApostrophes", "'\\''\\' x", {{kConstant, "'\\''", 1}, {kIdentifier, "x", 8}}, kStray},
        TokenCase{"QuoteBeforeEscapedLineBreak", "\"a\\\nb\" c\"", {{kIdentifier, "a", 2}, {kIdentifier, "b", 5}, {kStringLiteral, "\" c\"", 6}}, kStray},
        TokenCase{"DigraphsAreTwoTokens", "<%", {{'<', "<", 1}, {'%', "%", 2}}, ""},
        TokenCase{"LongestOperator", "...>>=", {{kEllipsis, "...", 1}, {kRightAssign, ">>=", 4}}, ""},
        TokenCase{"DirectiveSkipped", "   #include <stdio.h>\nint", {{kInt, "int", 23}}, ""},
        TokenCase{"HashInsideALine", "x #", {{kIdentifier, "x", 1}}, kStray},
        TokenCase{"DirectiveAfterLineComment", "// note\n#define N 3\nreturn",
                  {{kReturn, "return", 21}}, ""},
        TokenCase{"HashAfterBlockComment", "/* a */ #x", {{kIdentifier, "x", 10}}, kStray},
        TokenCase{"CommentWithStars", "/* ** / **/x", {{kIdentifier, "x", 12}}, ""},
        TokenCase{"UnterminatedBlockComment", "a /* b", {{kIdentifier, "a", 1}}, ""},
        TokenCase{"LineCommentAtEnd", "a // b", {{kIdentifier, "a", 1}}, ""},
        TokenCase{"NulAndHighBytes", std::string("a\0\xff", 3), {{kIdentifier, "a", 1}}, kStray},
        // A directive is one line however many lines its backslashes join.
        TokenCase{"ContinuedDirective", "#define F(x) \\\n  ((x) + \\\n 1)\nf", {{kIdentifier, "f", 31}}, ""},
        TokenCase{"ContinuedDirectiveCrLf", "#define F(x) \\\r\n  x\r\nf", {{kIdentifier, "f", 22}}, ""},
        TokenCase{"CommentOpenedInADirective", "#define N 3 /* a\n b */ x\ny", {{kIdentifier, "y", 26}}, ""},
        TokenCase{"QuotesInADirective", "#error don't \"/*\"\nx", {{kIdentifier, "x", 19}}, ""},
        TokenCase{"IfZeroSkipped", "a\n#if 0\nb 'c\n#if X\nd\n#endif\ne\n#endif\nf",
                  {{kIdentifier, "a", 1}, {kIdentifier, "f", 38}}, ""},
        TokenCase{"IfZeroElse", "#if 0\na\n# else\nb\n#endif\nc", {{kIdentifier, "b", 16}, {kIdentifier, "c", 25}}, ""},
        TokenCase{"IfZeroElif", "#if 0\na\n#elif 0\nb\n#elif X\nc\n#else\nd\n#endif",
                  {{kIdentifier, "c", 27}, {kIdentifier, "d", 35}}, ""},
        TokenCase{"OtherConditionalsRead", "#ifdef X\na\n#else\nb\n#endif", {{kIdentifier, "a", 10}, {kIdentifier, "b", 18}}, ""},
        TokenCase{"WideLiterals", "L\"w\" u8\"x\" U'y' Lz",
                  {{kStringLiteral, "L\"w\"", 1}, {kStringLiteral, "u8\"x\"", 6}, {kConstant, "U'y'", 12}, {kIdentifier, "Lz", 17}}, ""},
        TokenCase{"QualifierWordsDropped", "__extension__ inline __inline__ restrict __restrict__ x", {{kIdentifier, "x", 55}}, ""},
        TokenCase{"AttributeDropped", "int x __attribute__((aligned(4), section(\"s\")));",
                  {{kInt, "int", 1}, {kIdentifier, "x", 5}, {';', ";", 48}}, ""},
        TokenCase{"AsmIsOneToken", "__asm__ __volatile__ (\"nop\" : : : \"memory\");",
                  {{kAsmText, "__asm__", 1}, {';', ";", 44}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lexer, RegisteredNamesAreTypeNames) {
    NamesQuery query;
    query.names = {"T"};
    const Scan scan = ScanAll("T x", query);
    EXPECT_EQ(scan.tokens, (std::vector<Token>{{kTypeName, "T", 1}, {kIdentifier, "x", 3}}));
}

// The message counts line breaks outside literals; the line number counts all of them.
TEST(Lexer, MessageLineSkipsLineBreaksInLiterals) {
    const Scan scan = ScanAll("/* a\nb */ \"x\ny\"\n@");
    EXPECT_EQ(scan.message, "Found non-standard character at line 3\n");
    EXPECT_EQ(scan.line, 4);
}

class LexerLineEnds : public ::testing::TestWithParam<LineEnd> {};

// Positions are byte numbers of the file as stored: a CR LF pair counts 2.
TEST_P(LexerLineEnds, PositionsAreBytesOfTheFile) {
    // The line ends fall after a statement, in a comment, after a directive and inside a string,
    // so a pair miscounted in one of them shifts the tokens behind it.
    const std::string source = WithLineEnd("int a;\n/* x\n */ f();\n#if 1\n\"s\ns\" g\n", GetParam());
    const Scan scan = ScanAll(source);
    // Must hold before back() is used below, which is undefined on an empty list.
    ASSERT_EQ(scan.tokens.size(), 9u);
    for (const Token& token : scan.tokens) {
        // The string literal spans a line end and is left out of the byte comparison; the check of
        // the token after it covers the count across it.
        if (token.code != kStringLiteral) {
            EXPECT_EQ(source.substr(static_cast<size_t>(token.position) - 1, token.text.size()), token.text);
        }
    }
    // find gives the index of the blank, counted from 0; one more reaches g and another turns the
    // index into a position.
    EXPECT_EQ(scan.tokens.back().position, static_cast<int>(source.find(" g")) + 2);
    // Six line ends, the one in the string included, make 7 in both forms.
    EXPECT_EQ(scan.line, 7);
}

TEST(Lexer, CrLfPositionOfTheSecondLine) {
    // The first line fills bytes 1 to 6 and the CR LF pair bytes 7 and 8, so f, the fourth token,
    // stands at 9.
    const Scan scan = ScanAll("int a;\r\nf();");
    EXPECT_EQ(scan.tokens.at(3), (Token{kIdentifier, "f", 9}));
}

TEST(Lexer, LoneCarriageReturnIsNonStandard) {
    const Scan scan = ScanAll("a\rb");
    EXPECT_EQ(scan.tokens, (std::vector<Token>{{kIdentifier, "a", 1}, {kIdentifier, "b", 3}}));
    EXPECT_EQ(scan.message, kStray);
}

// Bytes handed over come back as they came after any number of tokens, also past the end: the
// scanner's NUL after the last token is undone.
TEST(Lexer, HandedOverBytesComeBackWhole) {
    const std::string sources[] = {
        "int a = 1;\nf(a, \"s\");\n", "int a;\r\nf();\r\n", "\xEF\xBB\xBFint b;", "x", "", "a\rb;",
        std::string("int\0x;", 6)};
    for (const std::string& source : sources) {
        for (const bool room : {true, false}) {
            // Each round starts a new lexer and takes one more token than the last, until a round
            // meets the end. For "x" the rounds take none, then x, then x and the end, after which
            // the loop breaks.
            for (int taken = 0;; ++taken) {
                const NamesQuery query;
                CLexer lexer(query);
                std::string bytes = source;
                // A fresh copy for each round, since the buffer is moved into the lexer and the
                // source is needed for the comparison.
                if (room) {
                    // Gives the buffer capacity for the spare bytes behind the source; the other
                    // branch asks for a buffer without that room.
                    bytes.reserve(source.size() + CLexer::kInputSpare);
                } else {
                    bytes.shrink_to_fit();
                }
                ASSERT_TRUE(lexer.SetOwnInput(std::move(bytes)));
                bool ended = false;
                for (int i = 0; i < taken && !ended; ++i) {
                    ended = lexer.NextToken() == 0;
                }
                std::string back;
                lexer.ReleaseInput(back);
                // An ASSERT, so the first mismatch ends the test and names the token count and
                // source that caused it.
                ASSERT_EQ(back, source) << taken << " tokens of \"" << source << "\"";
                if (ended) {
                    break;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Both, LexerLineEnds, ::testing::Values(LineEnd::kLf, LineEnd::kCrLf),
                         [](const auto& info) { return LineEndName(info.param); });

}  // namespace
}  // namespace kestrova::testing
