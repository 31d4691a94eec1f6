// The only state a parse leaves behind for the process: the type names declared by typedef, and
// the text the last parse captured. One owner, so that nothing else in the front end is global.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "cfront/word_hash.h"

namespace kestrova {

class ParseData {
public:
    static ParseData& Instance() {
        static ParseData data;
        return data;
    }

    // Emptied whenever a parser is created.
    void ClearTypeNames();
    void AddTypeName(std::string_view name);
    bool IsTypeName(std::string_view name) const;
    // The typedef names of the standard headers, which are never read, the format macros of
    // inttypes.h, which stand for string literals, and the prototype wrappers of sys/cdefs.h.
    void AddStandardTypeNames();
    // Macros that stand for a type, or for qualifiers or nothing; emptied with the type names.
    // Forgetting a macro («#undef») leaves a typedef of the same name alone.
    void AddMacroTypeName(std::string_view name);
    void AddDroppedWord(std::string_view name);
    // A macro that stands for string literals, such as the format macros of inttypes.h.
    void AddStringMacro(std::string_view name);
    // «#define P(x) x»: a macro that only hands on its argument.
    void AddIdentityMacro(std::string_view name);
    // Any other macro: the lexer expands it.
    void AddExpandedMacro(std::string_view name);
    void ForgetMacro(std::string_view name);
    bool IsDroppedWord(std::string_view name) const;
    // Both answers at once, for the lexer, which asks of every word; a dropped word is not a type.
    enum WordFlags : unsigned char {
        kTypedefFlag = 1,
        kMacroTypeFlag = 2,
        kTypeNameFlags = kTypedefFlag | kMacroTypeFlag,
        kDroppedFlag = 4,
        kStringMacroFlag = 8,
        kIdentityMacroFlag = 16,
        kExpandedMacroFlag = 32,
    };
    unsigned char FlagsOf(std::string_view name) const;

    // Every character the last parse took from its input, line breaks as single LFs.
    void SetCaptured(std::string text, size_t length);
    std::string_view CapturedText() const;

private:
    void AddFlags(std::string_view name, unsigned char flags);

    std::unordered_map<std::string, unsigned char, WordHash, std::equal_to<>> words_;
    std::string captured_;
    size_t capturedLength_ = 0;
};

}  // namespace kestrova
