/*
 * Keeps one byte of flags for each known word in a hash map, and next to it the text that the last
 * parse captured. The Add methods for single names all go through AddFlags, which ORs a bit into
 * the word's byte, so one name can be a typedef and a macro at once; FlagsOf reads the byte back
 * for the Is queries. Clearing drops the standard names along with the program's own, so they have
 * to be added again afterwards.
 */
#include "cfront/parse_data.h"

#include <algorithm>

namespace kestrova {

void ParseData::ClearTypeNames() {
    // Swapping with an empty temporary gives back the table's buckets too, which clear() may keep.
    decltype(words_)().swap(words_);
}

// What embedded C takes from stddef.h, stdint.h, stdbool.h, stdarg.h, stdio.h, stdlib.h, time.h,
// setjmp.h, signal.h, wchar.h and sys/types.h, and the compiler's own names behind them.
void ParseData::AddStandardTypeNames() {
    static const char* const kNames[] = {
        "size_t", "ssize_t", "ptrdiff_t", "max_align_t", "wchar_t", "wint_t", "char16_t", "char32_t",
        "mbstate_t", "_Bool", "bool", "va_list", "__builtin_va_list", "__gnuc_va_list", "FILE",
        "fpos_t", "div_t", "ldiv_t", "lldiv_t", "clock_t", "jmp_buf", "sigjmp_buf", "sig_atomic_t",
        "off_t", "pid_t", "uid_t", "gid_t", "mode_t", "dev_t", "ino_t", "useconds_t", "suseconds_t",
        "int8_t", "int16_t", "int32_t", "int64_t", "uint8_t", "uint16_t", "uint32_t", "uint64_t",
        "int_least8_t", "int_least16_t", "int_least32_t", "int_least64_t", "uint_least8_t",
        "uint_least16_t", "uint_least32_t", "uint_least64_t", "int_fast8_t", "int_fast16_t",
        "int_fast32_t", "int_fast64_t", "uint_fast8_t", "uint_fast16_t", "uint_fast32_t",
        "uint_fast64_t", "intmax_t", "uintmax_t", "intptr_t", "uintptr_t", "float_t", "double_t",
        "fenv_t", "fexcept_t", "__int128", "__int128_t", "__uint128_t"};
    for (const char* name : kNames) {
        AddTypeName(name);
    }
    // Each name is prefix, conversion and width joined: "PRI", "u" and "LEAST16" make PRIuLEAST16.
    for (const char* prefix : {"PRI", "SCN"}) {
        for (const char* conversion : {"d", "i", "o", "u", "x", "X"}) {
            for (const char* width :
                 {"8", "16", "32", "64", "LEAST8", "LEAST16", "LEAST32", "LEAST64", "FAST8",
                  "FAST16", "FAST32", "FAST64", "MAX", "PTR"}) {
                AddStringMacro(std::string(prefix) + conversion + width);
            }
        }
    }
    AddIdentityMacro("__P");
    AddIdentityMacro("__PMT");
}

// An unknown word answers 0, the same as a word without flags.
unsigned char ParseData::FlagsOf(std::string_view name) const {
    const auto word = words_.find(name);
    return word != words_.end() ? word->second : 0;
}

void ParseData::AddFlags(std::string_view name, unsigned char flags) {
    const auto word = words_.find(name);
    if (word != words_.end()) {
        word->second |= flags;
    } else {
        // A std::string is built only for a new word; the lookup above works on the view itself.
        words_.emplace(std::string(name), flags);
    }
}

void ParseData::AddTypeName(std::string_view name) { AddFlags(name, kTypedefFlag); }

void ParseData::AddMacroTypeName(std::string_view name) { AddFlags(name, kMacroTypeFlag); }

void ParseData::AddDroppedWord(std::string_view name) { AddFlags(name, kDroppedFlag); }

void ParseData::AddStringMacro(std::string_view name) { AddFlags(name, kStringMacroFlag); }

void ParseData::AddIdentityMacro(std::string_view name) { AddFlags(name, kIdentityMacroFlag); }

void ParseData::AddExpandedMacro(std::string_view name) { AddFlags(name, kExpandedMacroFlag); }

void ParseData::ForgetMacro(std::string_view name) {
    const auto word = words_.find(name);
    if (word == words_.end()) {
        return;
    }
    // Only the typedef bit survives: a word with flags 3, typedef and macro type, keeps 1. The
    // cast brings the int that ~ yields back to a byte.
    word->second &= static_cast<unsigned char>(
        ~(kMacroTypeFlag | kDroppedFlag | kStringMacroFlag | kIdentityMacroFlag |
          kExpandedMacroFlag));
    // A word that was only a macro leaves the map.
    if (word->second == 0) {
        words_.erase(word);
    }
}

bool ParseData::IsDroppedWord(std::string_view name) const {
    return (FlagsOf(name) & kDroppedFlag) != 0;
}

bool ParseData::IsTypeName(std::string_view name) const {
    return (FlagsOf(name) & kTypeNameFlags) != 0;
}

void ParseData::SetCaptured(std::string text, size_t length) {
    captured_ = std::move(text);
    // Measured after the move, so that the length never exceeds the text now held: 10 with a text
    // of 4 bytes becomes 4.
    capturedLength_ = std::min(length, captured_.size());
}

// The view points into captured_, so the next SetCaptured invalidates it.
std::string_view ParseData::CapturedText() const {
    return std::string_view(captured_).substr(0, capturedLength_);
}

}  // namespace kestrova
