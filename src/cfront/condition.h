// The value of a conditional directive's expression (#if, #elif), as the preprocessor computes
// it: `defined`, the object-like macros defined so far expanded, names left over as 0, integer
// arithmetic of C. None when it cannot be known here: a function-like macro's call, a
// __has_include, a division by zero, or text that is no expression.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrova {

class MacroLookup {
public:
    virtual ~MacroLookup() = default;
    virtual bool IsDefined(std::string_view name) const = 0;
    // The body of an object-like macro; none for a function-like one or a name not defined.
    virtual std::optional<std::string_view> ObjectBody(std::string_view name) const = 0;
};

std::optional<std::int64_t> EvaluateCondition(std::string_view expression,
                                              const MacroLookup& macros);

// The macros a C compiler for the processors predefines, as "NAME VALUE" lines; never __cplusplus.
std::string_view PredefinedMacros();

}  // namespace kestrova
