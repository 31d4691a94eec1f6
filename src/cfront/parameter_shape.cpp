/*
 * Reduces a parameter's declared type to a shape, and an array dimension's text to a number.
 * ShapeOf starts from the declaration and follows its type name through Resolve, one typedef or
 * type macro at a time, adding up pointer levels until a name resolves no further. Element counts
 * go through Elements to DimensionValue, which runs a fresh DimensionEvaluator, a
 * recursive-descent calculator over Tokens. Both paths read macros through KnownMacro. A name or
 * dimension that cannot be worked out gives an empty result, not an error.
 */
#include "cfront/parameter_shape.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace kestrova {

namespace {

// Macros may stand for one another; a chain this long is a cycle, not a dimension or a type.
constexpr int kMaxMacroDepth = 16;

// Digits count too, so that one scan takes names and numbers alike; Factor tells them apart by
// their first character.
bool IsWordStart(unsigned char c) { return std::isalnum(c) != 0 || c == '_'; }

std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (std::isspace(c) != 0) {
            ++at;
            continue;
        }
        // A character outside a word is a token by itself: «N<<2» gives N, <, <, 2, and since no
        // rule takes «<», the dimension ends without a value.
        size_t end = at + 1;
        if (IsWordStart(c)) {
            while (end < text.size() && IsWordStart(static_cast<unsigned char>(text[end]))) {
                ++end;
            }
        }
        tokens.push_back(text.substr(at, end - at));
        at = end;
    }
    return tokens;
}

// The value of a macro that the whole file gives one definition; none for an ambiguous one.
const std::string* KnownMacro(const CProgram& program, const std::string& name) {
    const auto macro = program.object_macros.find(name);
    if (macro == program.object_macros.end() || program.ambiguous_macros.count(name) != 0) {
        return nullptr;
    }
    return &macro->second;
}

// expression = term { ("+" | "-") term }; term = factor { ("*" | "/") factor };
// factor = number | macro | "(" expression ")". Overflow, a division by zero and a macro that
// stands for itself (which C does not expand) give no value; each macro is evaluated once.
class DimensionEvaluator {
  public:
    explicit DimensionEvaluator(const CProgram& program) : program_(program) {}

    // Re-entered by Macro for a macro's body, so the outer text's tokens and place are set aside
    // and put back. For «N*2» with N defined as «(M+1)» and M as 3, the nested runs give 3 and
    // then 4, the outer one resumes at «*», and the result is 8.
    std::optional<long> Evaluate(const std::string& text) {
        std::vector<std::string> saved = std::move(tokens_);
        const size_t savedNext = next_;
        tokens_ = Tokens(text);
        next_ = 0;
        std::optional<long> value = Expression();
        // Tokens left over mean that the text is more than this grammar knows, so a value read
        // from its beginning alone must not count.
        if (next_ != tokens_.size()) {
            value.reset();
        }
        tokens_ = std::move(saved);
        next_ = savedNext;
        return value;
    }

  private:
    bool Take(const char* token) {
        if (next_ < tokens_.size() && tokens_[next_] == token) {
            ++next_;
            return true;
        }
        return false;
    }

    // The loop applies each operator as it comes, which makes the chain left-associative: «9 - 4 -
    // 2» is 5, then 3. An operand without a value leaves the whole expression without one.
    std::optional<long> Expression() {
        std::optional<long> value = Term();
        for (;;) {
            const bool plus = Take("+");
            if (!plus && !Take("-")) {
                return value;
            }
            const std::optional<long> right = Term();
            long result = 0;
            if (!value || !right ||
                (plus ? __builtin_add_overflow(*value, *right, &result)
                      : __builtin_sub_overflow(*value, *right, &result))) {
                return std::nullopt;
            }
            value = result;
        }
    }

    std::optional<long> Term() {
        std::optional<long> value = Factor();
        for (;;) {
            const bool times = Take("*");
            if (!times && !Take("/")) {
                return value;
            }
            const std::optional<long> right = Factor();
            long result = 0;
            if (!value || !right) {
                return std::nullopt;
            }
            // Division has two cases without a result in a long: a zero divisor, and the smallest
            // long divided by -1, whose quotient is one above the largest. Both are tested before
            // the division below runs, since either would be undefined behaviour.
            if (times ? __builtin_mul_overflow(*value, *right, &result)
                      : (*right == 0 || (*right == -1 && *value == std::numeric_limits<long>::min()))) {
                return std::nullopt;
            }
            value = times ? result : *value / *right;
        }
    }

    std::optional<long> Factor() {
        if (Take("(")) {
            const std::optional<long> value = Expression();
            return Take(")") ? value : std::nullopt;
        }
        // Reached with an empty text, as for «int v[]», or after an operator with nothing behind
        // it.
        if (next_ >= tokens_.size()) {
            return std::nullopt;
        }
        const std::string token = tokens_[next_++];  // a macro's evaluation replaces tokens_
        if (std::isdigit(static_cast<unsigned char>(token.front())) != 0) {
            return Number(token);
        }
        // Whatever is not a digit or a parenthesis is looked up as a macro, stray punctuation
        // included; a sign in front of a number finds none, so «-1» has no value.
        return Macro(token);
    }

    // Base 0 lets strtol read the C prefixes: «0x10UL» is 16 and «010» is 8. What it leaves unread
    // may hold only suffix letters, so «08», read as 0 with «8» left over, has no value. errno is
    // cleared first because strtol sets it on overflow but does not reset it on success.
    static std::optional<long> Number(const std::string& token) {
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(token.c_str(), &end, 0);
        const std::string suffix = end;
        if (errno != 0 || suffix.find_first_not_of("uUlL") != std::string::npos) {
            return std::nullopt;
        }
        return value;
    }

    std::optional<long> Macro(const std::string& name) {
        if (const auto known = values_.find(name); known != values_.end()) {
            return known->second;
        }
        const std::string* body = KnownMacro(program_, name);
        // The insertion fails when the name is already being expanded: with A defined as B and B
        // as A, the second visit to A ends the chain, and both come out without a value.
        if (body == nullptr || !expanding_.insert(name).second ||
            expanding_.size() > kMaxMacroDepth) {
            return std::nullopt;
        }
        const std::optional<long> value = Evaluate(*body);
        expanding_.erase(name);
        // A missing value is stored as well, so a macro that failed is not evaluated again within
        // this evaluator.
        values_[name] = value;
        return value;
    }

    const CProgram& program_;
    std::vector<std::string> tokens_;
    size_t next_ = 0;
    std::set<std::string> expanding_;
    std::map<std::string, std::optional<long>> values_;
};

// A one-dimensional array's element count; none for another shape or an unknown dimension.
std::optional<long> Elements(const std::vector<std::string>& dimensions, const CProgram& program) {
    if (dimensions.size() != 1) {
        return std::nullopt;
    }
    const std::optional<long> value = DimensionValue(dimensions.front(), program);
    // A count of zero or below is treated as unknown, so callers that get a number can rely on at
    // least one element.
    return value && *value > 0 ? value : std::nullopt;
}

// What a type name stands for: a typedef, or an object-like macro made of type words and stars
// («#define PP int **»).
struct Resolved {
    bool found = false;
    std::string name;
    int stars = 0;
    std::vector<std::string> dimensions;
    bool function = false;
    bool arrays = false;  // a pointer to arrays
};

// Qualifiers and signedness are dropped and the last remaining word names the type: «unsigned int
// **» gives int with two stars. After struct or union the name is fixed, so the tag behind it is
// passed over.
Resolved ResolveMacroType(const std::string& body) {
    Resolved resolved;
    for (const std::string& token : Tokens(body)) {
        if (token == "*") {
            ++resolved.stars;
        } else if (token == "struct" || token == "union") {
            resolved.name = "struct_union";
        } else if (IsWordStart(static_cast<unsigned char>(token.front())) &&
                   resolved.name != "struct_union") {
            if (token != "const" && token != "volatile" && token != "signed" &&
                token != "unsigned") {
                resolved.name = token;
            }
        } else if (!IsWordStart(static_cast<unsigned char>(token.front()))) {
            return {};  // brackets, parentheses: not a plain type
        }
    }
    // A body of qualifiers alone, such as «unsigned», names no type, and ShapeOf then keeps the
    // macro's own name as the base.
    resolved.found = !resolved.name.empty();
    return resolved;
}

// A typedef is looked up first and hides a macro of the same name. A result with found false is
// what ends the walk in ShapeOf.
Resolved Resolve(const CProgram& program, const std::string& name) {
    if (const auto type = program.typedefs.find(name); type != program.typedefs.end()) {
        return {true,
                type->second.name,
                type->second.pointer_level,
                type->second.dimensions,
                type->second.function_declarator,
                type->second.array_target};
    }
    if (const std::string* body = KnownMacro(program, name)) {
        return ResolveMacroType(*body);
    }
    return {};
}

}  // namespace

std::optional<long> DimensionValue(const std::string& text, const CProgram& program) {
    return DimensionEvaluator(program).Evaluate(text);
}

ParameterShape ShapeOf(const CParamDecl& parameter, const CProgram& program) {
    ParameterShape shape;
    if (!parameter.type) {
        return shape;
    }
    const CTypeSpec& own = *parameter.type;
    shape.pointer_level = own.pointer_level;
    shape.elements = Elements(own.dimensions, program);
    shape.array_elements = own.dimensions.size() > 1 || own.array_target;
    bool function = own.function_declarator;
    std::string name = own.name;
    std::set<std::string> seen;
    // Each step replaces the name by what it stands for. The set of names seen stops a typedef or
    // macro that leads back to itself, and its size bounds the chain at kMaxMacroDepth steps.
    for (Resolved type = Resolve(program, name);
         type.found && seen.insert(name).second && seen.size() <= kMaxMacroDepth;
         type = Resolve(program, name)) {
        // An array typedef's level counts its own decay; only a parameter of that very type
        // decays, a pointer to it points at whole arrays.
        if (type.dimensions.empty()) {
            shape.pointer_level += type.stars;
            shape.array_elements = shape.array_elements || (type.arrays && shape.pointer_level > 0);
        } else if (shape.pointer_level == 0) {
            // With «typedef int block[4]», whose level is 1, «block b» arrives here at level 0 and
            // becomes a pointer to 4 elements.
            shape.pointer_level = type.stars;
            shape.elements = Elements(type.dimensions, program);
            shape.array_elements = type.dimensions.size() > 1;
        } else {
            // For «block *b» the typedef's own decay is taken off again: 1 + 1 - 1 leaves one
            // level, now pointing at whole arrays.
            shape.pointer_level += type.stars - 1;
            shape.array_elements = true;
        }
        function = function || type.function;
        name = type.name;
    }
    shape.base = name;
    // The function test comes first, so a pointer to a function is reported as a function too. A
    // pointer to a structure is a kPointer whose base is still "struct_union"; only one at level 0
    // is an aggregate.
    if (function) {
        shape.kind = ParameterShape::Kind::kFunction;
    } else if (shape.pointer_level > 0) {
        shape.kind = ParameterShape::Kind::kPointer;
    } else if (name == "struct_union") {
        shape.kind = ParameterShape::Kind::kAggregate;
    }
    return shape;
}

}  // namespace kestrova
