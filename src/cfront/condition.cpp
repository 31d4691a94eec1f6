// Conditional directives are evaluated on tokens: the expression is cut into numbers, names and
// operators, `defined` is answered before any expansion, object-like macros are replaced by their
// bodies (a macro being replaced is not replaced again within itself), and what is left is
// computed by precedence climbing.
#include "cfront/condition.h"

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace kestrova {

namespace {

// The value has meaning when kind is kNumber. Expansion turns the names that remain into numbers,
// so the evaluator receives numbers and operators alone.
struct Token {
    enum Kind { kNumber, kName, kOperator } kind;
    std::string text;
    std::int64_t value = 0;
};

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$'; }
bool IsNamePart(char c) { return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Gives none unless every character left after the suffix letters is a digit of the base, which
// rules out 1.5 and 08. 0x10 gives 16, 010 gives 8, and a lone 0 passes as octal; 0x without
// digits is refused.
std::optional<std::int64_t> NumberValue(std::string text) {
    while (!text.empty() && std::strchr("uUlL", text.back()) != nullptr) {
        text.pop_back();
    }
    if (text.empty()) {
        return std::nullopt;
    }
    int base = 10;
    size_t start = 0;
    if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        start = 2;
    } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) {
        base = 2;
        start = 2;
    } else if (text[0] == '0') {
        base = 8;
    }
    std::uint64_t value = 0;
    if (start == text.size()) {
        return std::nullopt;
    }
    for (size_t i = start; i < text.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        const int digit = std::isdigit(static_cast<unsigned char>(c)) != 0 ? c - '0'
                          : c >= 'a' && c <= 'f'                          ? c - 'a' + 10
                                                                          : 99;
        if (digit >= base) {
            return std::nullopt;
        }
        // Unsigned arithmetic wraps modulo 2^64 instead of overflowing, and the final cast keeps
        // the bits: 0xffffffffffffffff becomes -1.
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    return static_cast<std::int64_t>(value);
}

// 'a', '\n', '\0', '\x41', '\101'.
std::optional<std::int64_t> CharacterValue(std::string_view text) {
    if (text.size() < 3 || text.front() != '\'' || text.back() != '\'') {
        return std::nullopt;
    }
    text = text.substr(1, text.size() - 2);
    if (text.size() == 1) {
        return static_cast<unsigned char>(text[0]);
    }
    if (text[0] != '\\') {
        return std::nullopt;
    }
    static const std::string kEscapes = "n\nt\tr\rv\vf\fa\ab\b\\\\''\"\"??";
    if (text.size() == 2) {
        for (size_t i = 0; i + 1 < kEscapes.size(); i += 2) {
            if (kEscapes[i] == text[1]) {
                return static_cast<unsigned char>(kEscapes[i + 1]);
            }
        }
    }
    // Numeric escapes are rebuilt as C numbers: '\x41' becomes 0x41 and '\101' becomes 0101, both
    // 65. '\0' is not in the table and ends up as 00, while an unknown letter such as '\q' fails
    // as a digit.
    if (text[1] == 'x') {
        return NumberValue("0x" + std::string(text.substr(2)));
    }
    return NumberValue("0" + std::string(text.substr(1)));
}

// Cuts the text into tokens; false at a character no expression holds.
bool Tokenize(std::string_view text, std::vector<Token>& tokens) {
    static const char* const kOperators[] = {"<<", ">>", "<=", ">=", "==", "!=", "&&", "||"};
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
        } else if (IsNameStart(c)) {
            size_t end = i;
            while (end < text.size() && IsNamePart(text[end])) {
                ++end;
            }
            tokens.push_back({Token::kName, std::string(text.substr(i, end - i))});
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            size_t end = i;
            while (end < text.size() && (IsNamePart(text[end]) || text[end] == '.')) {
                ++end;
            }
            const std::optional<std::int64_t> value = NumberValue(std::string(text.substr(i, end - i)));
            if (!value) {
                return false;
            }
            tokens.push_back({Token::kNumber, std::string(text.substr(i, end - i)), *value});
            i = end;
        } else if (c == '\'') {
            size_t end = i + 1;
            while (end < text.size() && text[end] != '\'') {
                // An escaped character is stepped over with its backslash, so the quote inside
                // '\'' does not end the constant. The step can pass the end of the text, which
                // then counts as unterminated.
                end += text[end] == '\\' ? 2 : 1;
            }
            const std::optional<std::int64_t> value =
                end < text.size() ? CharacterValue(text.substr(i, end + 1 - i)) : std::nullopt;
            if (!value) {
                return false;
            }
            tokens.push_back({Token::kNumber, std::string(text.substr(i, end + 1 - i)), *value});
            i = end + 1;
        } else {
            std::string op(1, c);
            for (const char* twin : kOperators) {
                if (text.substr(i, 2) == twin) {
                    op = twin;
                }
            }
            if (op.size() == 1 && std::strchr("()+-*/%<>&|^!~?:,", c) == nullptr) {
                return false;
            }
            tokens.push_back({Token::kOperator, op});
            i += op.size();
        }
    }
    return true;
}

// Depth limits the recursion through nested macros, while the token count stops doubling: thirty
// macros that each use the previous one twice stay within depth 64 but would yield 2^30 tokens.
constexpr int kMaxExpansionDepth = 64;
constexpr size_t kMaxTokens = 100000;

// Splices in tokens, not values, so the precedence around a use applies to its body: with N
// defined as 1 + 1, N * 2 gives 3. The lookup is held by reference and must outlive the object.
class Expander {
public:
    explicit Expander(const MacroLookup& macros) : macros_(macros) {}

    // The tokens with `defined` answered and the macros replaced; false when that cannot be done.
    bool Expand(const std::vector<Token>& in, std::vector<Token>& out, int depth) {
        if (depth > kMaxExpansionDepth) {
            return false;
        }
        for (size_t i = 0; i < in.size(); ++i) {
            const Token& token = in[i];
            if (out.size() > kMaxTokens) {
                return false;
            }
            if (token.kind != Token::kName) {
                out.push_back(token);
                continue;
            }
            if (token.text == "defined") {
                // Handles both defined X and defined(X), before the macro lookup because X must be
                // tested by name, not replaced. Macro bodies pass through here too, so a defined
                // inside one is answered as well.
                const bool parenthesised = i + 1 < in.size() && in[i + 1].text == "(";
                const size_t at = i + (parenthesised ? 2 : 1);
                if (at >= in.size() || in[at].kind != Token::kName ||
                    (parenthesised && (at + 1 >= in.size() || in[at + 1].text != ")"))) {
                    return false;
                }
                out.push_back({Token::kNumber, "", macros_.IsDefined(in[at].text) ? 1 : 0});
                i = at + (parenthesised ? 1 : 0);
                continue;
            }
            if (token.text.rfind("__has_", 0) == 0) {
                return false;
            }
            // A name already being replaced gets no body and becomes 0 below. That is what ends
            // #define SELF SELF, for which SELF == 0 holds.
            const std::optional<std::string_view> body =
                expanding_.count(token.text) == 0 ? macros_.ObjectBody(token.text) : std::nullopt;
            if (body) {
                std::vector<Token> inner;
                if (!Tokenize(*body, inner)) {
                    return false;
                }
                // The name is blocked while its own body is expanded and released afterwards, so
                // both uses in B + B are replaced.
                expanding_.insert(token.text);
                const bool expanded = Expand(inner, out, depth + 1);
                expanding_.erase(token.text);
                if (!expanded) {
                    return false;
                }
            } else if (macros_.IsDefined(token.text) && expanding_.count(token.text) == 0) {
                return false;  // a function-like macro: its call is not computed here
            } else {
                out.push_back({Token::kNumber, token.text, 0});
            }
        }
        return true;
    }

private:
    const MacroLookup& macros_;
    std::set<std::string> expanding_;
};

// Reads the tokens once from left to right, with at_ as the cursor its methods share. An empty
// result from an operand makes the whole expression unknown.
class Evaluator {
public:
    explicit Evaluator(const std::vector<Token>& tokens) : tokens_(tokens) {}

    std::optional<std::int64_t> Whole() {
        const std::optional<std::int64_t> value = Conditional();
        return value && at_ == tokens_.size() ? value : std::nullopt;
    }

private:
    bool Next(const char* op) {
        if (at_ < tokens_.size() && tokens_[at_].kind == Token::kOperator && tokens_[at_].text == op) {
            ++at_;
            return true;
        }
        return false;
    }

    std::optional<std::int64_t> Conditional() {
        const std::optional<std::int64_t> condition = Binary(0);
        if (!condition || !Next("?")) {
            return condition;
        }
        // Both branches must have a value although one is dropped, since the cursor has to pass
        // them anyway. The recursion makes a ? b : c ? d : e group to the right.
        const std::optional<std::int64_t> yes = Conditional();
        if (!yes || !Next(":")) {
            return std::nullopt;
        }
        const std::optional<std::int64_t> no = Conditional();
        if (!no) {
            return std::nullopt;
        }
        return *condition != 0 ? yes : no;
    }

    // Levels run from 1 for || to 10 for * / %; 0 marks what is no binary operator, such as ) or
    // ?. Short rows are padded with null pointers, which must not be compared with a string.
    static int Precedence(const std::string& op) {
        static const char* const kLevels[][4] = {
            {"||"}, {"&&"}, {"|"}, {"^"}, {"&"}, {"==", "!="}, {"<", ">", "<=", ">="},
            {"<<", ">>"}, {"+", "-"}, {"*", "/", "%"}};
        for (int level = 0; level < 10; ++level) {
            for (const char* candidate : kLevels[level]) {
                if (candidate != nullptr && op == candidate) {
                    return level + 1;
                }
            }
        }
        return 0;
    }

    // Takes the operators that bind tighter than least. In 1 + 2 * 3, + has level 9 and * has 10,
    // so the right operand of + absorbs the product and the result is 7.
    std::optional<std::int64_t> Binary(int least) {
        std::optional<std::int64_t> left = Unary();
        while (left && at_ < tokens_.size() && tokens_[at_].kind == Token::kOperator) {
            const std::string op = tokens_[at_].text;
            const int precedence = Precedence(op);
            // Stopping at an equal level groups to the left: in 10 - 4 - 3 the first right operand
            // is 4 alone, giving 6 and then 3. Going on at equal levels would give 9.
            if (precedence == 0 || precedence <= least) {
                break;
            }
            ++at_;
            const std::optional<std::int64_t> right = Binary(precedence);
            if (!right) {
                return std::nullopt;
            }
            left = Apply(op, *left, *right);
        }
        return left;
    }

    // Both operands are computed before the call, so && and || do not skip the right one. Sums,
    // differences and products go through unsigned values, where overflow wraps instead of being
    // undefined.
    static std::optional<std::int64_t> Apply(const std::string& op, std::int64_t a, std::int64_t b) {
        const auto ua = static_cast<std::uint64_t>(a);
        const auto ub = static_cast<std::uint64_t>(b);
        if (op == "||") return (a != 0 || b != 0) ? 1 : 0;
        if (op == "&&") return (a != 0 && b != 0) ? 1 : 0;
        if (op == "|") return a | b;
        if (op == "^") return a ^ b;
        if (op == "&") return a & b;
        if (op == "==") return a == b ? 1 : 0;
        if (op == "!=") return a != b ? 1 : 0;
        if (op == "<") return a < b ? 1 : 0;
        if (op == ">") return a > b ? 1 : 0;
        if (op == "<=") return a <= b ? 1 : 0;
        if (op == ">=") return a >= b ? 1 : 0;
        // Shift counts outside 0 to 63 are undefined for 64-bit values, so 1 << 70 has no value.
        if (op == "<<") return b < 0 || b > 63 ? std::nullopt : std::optional<std::int64_t>(static_cast<std::int64_t>(ua << b));
        if (op == ">>") return b < 0 || b > 63 ? std::nullopt : std::optional<std::int64_t>(a >> b);
        if (op == "+") return static_cast<std::int64_t>(ua + ub);
        if (op == "-") return static_cast<std::int64_t>(ua - ub);
        if (op == "*") return static_cast<std::int64_t>(ua * ub);
        // Just / and % get this far. Besides a zero divisor, INT64_MIN by -1 is excluded, as the
        // quotient does not fit in 64 bits and the operation can trap.
        if (b == 0 || (a == INT64_MIN && b == -1)) return std::nullopt;
        return op == "/" ? a / b : a % b;
    }

    // The operand of a prefix operator is read by Unary again, so it binds tighter than a binary
    // one: !2 == 1 is 0. A token that starts no operand, or the end of the input, leaves the value
    // empty.
    std::optional<std::int64_t> Unary() {
        // Bounds the nesting of prefix operators and parentheses at 256. Leaving without the
        // decrement does no harm, because the empty result ends the evaluation.
        if (++depth_ > kMaxExpansionDepth * 4) {
            return std::nullopt;
        }
        std::optional<std::int64_t> value;
        if (Next("!")) {
            value = Unary();
            value = value ? std::optional<std::int64_t>(*value == 0 ? 1 : 0) : std::nullopt;
        } else if (Next("~")) {
            value = Unary();
            value = value ? std::optional<std::int64_t>(~*value) : std::nullopt;
        } else if (Next("-")) {
            value = Unary();
            value = value ? std::optional<std::int64_t>(static_cast<std::int64_t>(
                                0 - static_cast<std::uint64_t>(*value)))
                          : std::nullopt;
        } else if (Next("+")) {
            value = Unary();
        } else if (Next("(")) {
            value = Conditional();
            if (!Next(")")) {
                value = std::nullopt;
            }
        } else if (at_ < tokens_.size() && tokens_[at_].kind == Token::kNumber) {
            value = tokens_[at_++].value;
        }
        --depth_;
        return value;
    }

    const std::vector<Token>& tokens_;
    size_t at_ = 0;
    int depth_ = 0;
};

}  // namespace

std::optional<std::int64_t> EvaluateCondition(std::string_view expression,
                                              const MacroLookup& macros) {
    std::vector<Token> tokens;
    std::vector<Token> expanded;
    Expander expander(macros);
    if (!Tokenize(expression, tokens) || !expander.Expand(tokens, expanded, 0)) {
        return std::nullopt;
    }
    // The evaluator refers to expanded, which therefore has to live until Whole returns.
    return Evaluator(expanded).Whole();
}

// The view is of a string literal and stays valid for the whole run. A value may name another
// macro: __BYTE_ORDER__ reaches 1234 through a second expansion.
std::string_view PredefinedMacros() {
    return "__STDC__ 1\n"
           "__STDC_VERSION__ 199901L\n"
           "__STDC_HOSTED__ 1\n"
           "__GNUC__ 12\n"
           "__GNUC_MINOR__ 2\n"
           "__GNUC_PATCHLEVEL__ 0\n"
           "__CHAR_BIT__ 8\n"
           "__SIZEOF_SHORT__ 2\n"
           "__SIZEOF_INT__ 4\n"
           "__SIZEOF_LONG_LONG__ 8\n"
           "__SCHAR_MAX__ 0x7f\n"
           "__SHRT_MAX__ 0x7fff\n"
           "__INT_MAX__ 0x7fffffff\n"
           "__LONG_LONG_MAX__ 0x7fffffffffffffffLL\n"
           "__ORDER_LITTLE_ENDIAN__ 1234\n"
           "__ORDER_BIG_ENDIAN__ 4321\n"
           "__BYTE_ORDER__ __ORDER_LITTLE_ENDIAN__\n";
}

}  // namespace kestrova
