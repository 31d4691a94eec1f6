/*
 * Sends the library's prompts to whichever object is installed, through one pointer that starts at
 * the standard-error implementation.
 */
#include "core/prompts.h"

#include <cstdio>

namespace kestrova {

namespace {
StderrPrompts defaultPrompts;
// Never null, so CurrentPrompts dereferences it unchecked: SetPrompts turns a null argument into
// the default.
Prompts* current = &defaultPrompts;
}  // namespace

void StderrPrompts::Message(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

void StderrPrompts::Error(const std::string& text) {
    std::fprintf(stderr, "error: %s\n", text.c_str());
}

bool StderrPrompts::AskYesNo(const std::string& text) {
    std::fprintf(stderr, "%s [answered No]\n", text.c_str());
    return false;
}

std::vector<std::string> RecordingPrompts::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const Entry& entry : entries_) {
        texts.push_back(entry.text);
    }
    return texts;
}

void SetPrompts(Prompts* prompts) { current = prompts != nullptr ? prompts : &defaultPrompts; }

Prompts& CurrentPrompts() { return *current; }

}  // namespace kestrova
