#include "cfront/parameter_shape.h"

#include <cctype>
#include <cstdlib>
#include <set>
#include <vector>

namespace kestrova {

namespace {

// Macros may stand for one another; a chain this long is a cycle, not a dimension.
constexpr int kMaxMacroDepth = 16;

std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (std::isspace(c) != 0) {
            ++at;
            continue;
        }
        size_t end = at + 1;
        if (std::isalnum(c) != 0 || c == '_') {
            while (end < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[end])) != 0 || text[end] == '_')) {
                ++end;
            }
        }
        tokens.push_back(text.substr(at, end - at));
        at = end;
    }
    return tokens;
}

// expression = term { ("+" | "-") term }; term = factor { ("*" | "/") factor };
// factor = number | macro | "(" expression ")"
class DimensionEvaluator {
  public:
    DimensionEvaluator(const CProgram& program, int depth) : program_(program), depth_(depth) {}

    std::optional<long> Evaluate(const std::string& text) {
        tokens_ = Tokens(text);
        next_ = 0;
        const std::optional<long> value = Expression();
        return next_ == tokens_.size() ? value : std::nullopt;
    }

  private:
    bool Take(const char* token) {
        if (next_ < tokens_.size() && tokens_[next_] == token) {
            ++next_;
            return true;
        }
        return false;
    }

    std::optional<long> Expression() {
        std::optional<long> value = Term();
        for (;;) {
            const bool plus = Take("+");
            if (!plus && !Take("-")) {
                return value;
            }
            const std::optional<long> right = Term();
            if (!value || !right) {
                return std::nullopt;
            }
            value = plus ? *value + *right : *value - *right;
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
            if (!value || !right || (!times && *right == 0)) {
                return std::nullopt;
            }
            value = times ? *value * *right : *value / *right;
        }
    }

    std::optional<long> Factor() {
        if (Take("(")) {
            const std::optional<long> value = Expression();
            return Take(")") ? value : std::nullopt;
        }
        if (next_ >= tokens_.size()) {
            return std::nullopt;
        }
        const std::string& token = tokens_[next_++];
        if (std::isdigit(static_cast<unsigned char>(token.front())) != 0) {
            char* end = nullptr;
            const long value = std::strtol(token.c_str(), &end, 0);
            const std::string suffix = end;
            return suffix.find_first_not_of("uUlL") == std::string::npos
                       ? std::optional<long>(value)
                       : std::nullopt;
        }
        const auto macro = program_.object_macros.find(token);
        if (macro == program_.object_macros.end() || depth_ >= kMaxMacroDepth) {
            return std::nullopt;
        }
        return DimensionEvaluator(program_, depth_ + 1).Evaluate(macro->second);
    }

    const CProgram& program_;
    const int depth_;
    std::vector<std::string> tokens_;
    size_t next_ = 0;
};

// A one-dimensional array's element count; none for another shape or an unknown dimension.
std::optional<long> Elements(const std::vector<std::string>& dimensions, const CProgram& program) {
    if (dimensions.size() != 1) {
        return std::nullopt;
    }
    const std::optional<long> value = DimensionValue(dimensions.front(), program);
    return value && *value > 0 ? value : std::nullopt;
}

}  // namespace

std::optional<long> DimensionValue(const std::string& text, const CProgram& program) {
    return DimensionEvaluator(program, 0).Evaluate(text);
}

ParameterShape ShapeOf(const CParamDecl& parameter, const CProgram& program) {
    ParameterShape shape;
    if (!parameter.type) {
        return shape;
    }
    const CTypeSpec& own = *parameter.type;
    shape.pointer_level = own.pointer_level;
    shape.elements = Elements(own.dimensions, program);
    bool function = own.function_declarator;
    std::string name = own.name;
    std::set<std::string> seen;
    for (auto found = program.typedefs.find(name);
         found != program.typedefs.end() && seen.insert(name).second;
         found = program.typedefs.find(name)) {
        const CTypeSpec& type = found->second;
        // An array typedef's level counts its own decay; only a parameter of that very type
        // decays, a pointer to it points at one whole array.
        if (type.dimensions.empty()) {
            shape.pointer_level += type.pointer_level;
        } else if (shape.pointer_level == 0) {
            shape.pointer_level = type.pointer_level;
            shape.elements = Elements(type.dimensions, program);
        } else {
            shape.pointer_level += type.pointer_level - 1;
        }
        function = function || type.function_declarator;
        name = type.name;
    }
    shape.base = name;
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
