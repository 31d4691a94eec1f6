// The indexes that let the program's facts be asked function by function in linear time.
#include <algorithm>

#include "cfront/call_arguments.h"
#include "cfront/program_facts.h"

namespace kestrova {

ProgramFacts::ProgramFacts(const CProgram& program, std::string_view source)
    : program_(program), source_(source) {
    for (const CFuncDef& function : program.functions) {
        // emplace leaves an existing entry alone, so the first definition of a name is the one
        // Find returns. The map's keys and pointers refer into the program itself.
        by_name_.emplace(function.name, &function);
        for (const CCallSite& call : function.calls) {
            calls_to_[call.callee].push_back({&function, &call});
        }
    }
    IndexMacroWords();
}

const CFuncDef* ProgramFacts::Find(std::string_view name) const {
    const auto found = by_name_.find(name);
    return found != by_name_.end() ? found->second : nullptr;
}

void ProgramFacts::IndexMacroWords() {
    for (const int position : program_.macro_positions) {
        // Recorded positions count from 1 and offsets from 0: position 9 becomes offset 8. The max
        // keeps a position of 0 or less from wrapping around; it reads as offset 0.
        const std::optional<MacroBody> body =
            FindMacroBody(source_, static_cast<size_t>(std::max(position, 1)) - 1);
        if (!body) {
            continue;
        }
        // Cutting at the body's end, not at its start, stops the word scan there while offsets
        // still count from the start of the source.
        const std::string_view text = source_.substr(0, body->end);
        for (size_t word = NextWord(text, body->begin); word != std::string_view::npos;) {
            size_t end = word;
            while (end < text.size() && IsWordByte(text[end])) {
                ++end;
            }
            macro_words_.insert(text.substr(word, end - word));
            word = NextWord(text, end);
        }
    }
}

}  // namespace kestrova
