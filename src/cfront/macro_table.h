// The macros defined so far in a source and the headers it has included, with those a C compiler
// predefines: what the conditional directives are evaluated against and what the lexer expands.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cfront/condition.h"
#include "cfront/word_hash.h"

namespace kestrova {

struct MacroBodyTokens;

// One #define as written: the text of its body, and a function-like macro's parameters
// (a variadic one's last is "__VA_ARGS__", or the name before its «...»).
struct MacroDefinition {
    std::string name;
    bool function_like = false;
    std::vector<std::string> parameters;
    bool variadic = false;
    std::string body;
    // The body's tokens, made by the lexer at the first expansion; never changed after.
    mutable std::shared_ptr<const MacroBodyTokens> tokens;
};

// Reads the parameter list and body after a function-like macro's name («(a, b) a + b», the text
// from its parenthesis on); none when the list is not one.
std::optional<MacroDefinition> FunctionMacroDefinition(std::string_view name,
                                                       std::string_view rest);

class MacroTable : public MacroLookup {
public:
    MacroTable();

    void DefineObject(std::string_view name, std::string_view body);
    void DefineFunction(std::string_view name);
    void Define(MacroDefinition definition);
    void Undefine(std::string_view name);

    bool IsDefined(std::string_view name) const override;
    std::optional<std::string_view> ObjectBody(std::string_view name) const override;
    // The definition in force, shared so that an expansion keeps it while it lasts.
    std::shared_ptr<const MacroDefinition> Find(std::string_view name) const;

private:
    std::unordered_map<std::string, std::shared_ptr<const MacroDefinition>, WordHash,
                       std::equal_to<>>
        macros_;
};

}  // namespace kestrova
