// The macros defined so far in a source and the headers it has included, with those a C compiler
// predefines: what the conditional directives are evaluated against.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "cfront/condition.h"

namespace kestrova {

class MacroTable : public MacroLookup {
public:
    MacroTable();

    void DefineObject(std::string_view name, std::string_view body);
    void DefineFunction(std::string_view name);
    void Undefine(std::string_view name);

    bool IsDefined(std::string_view name) const override;
    std::optional<std::string_view> ObjectBody(std::string_view name) const override;

private:
    // A function-like macro has no body here.
    std::unordered_map<std::string, std::optional<std::string>> macros_;
};

}  // namespace kestrova
