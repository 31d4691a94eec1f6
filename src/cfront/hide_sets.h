// The sets of macros a token of an expansion may not expand again. Each set is made once and kept
// while its table is, so that a token carries a pointer: tokens are copied and moved many times
// in an expansion, and the sets are few (one per macro and per way macros nest in the source).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestrova {

// Names as a set holds them; none is an empty set. The names are views of the definitions' names,
// which the expander keeps while it lasts.
using HideNames = std::vector<std::string_view>;
using HideSet = const HideNames*;

bool Hides(HideSet hide, std::string_view name);

class HideSets {
public:
    // The set with a macro's name added (its name is one the caller keeps for as long as the
    // table).
    HideSet With(HideSet hide, const std::string& name);
    HideSet Union(HideSet own, HideSet added);
    HideSet Intersection(HideSet a, HideSet b);

private:
    HideSet Intern(HideNames names);

    struct PairHash {
        size_t operator()(const std::pair<const void*, const void*>& pair) const {
            const auto a = reinterpret_cast<uintptr_t>(pair.first);
            const auto b = reinterpret_cast<uintptr_t>(pair.second);
            return static_cast<size_t>(a * 0x9E3779B97F4A7C15u ^ (b + (a >> 7)));
        }
    };
    // The sets made from two others (or a set and a name), by their addresses.
    using Memo = std::unordered_map<std::pair<const void*, const void*>, HideSet, PairHash>;
    template <class MakeNames>
    HideSet Made(Memo& memo, const void* a, const void* b, const MakeNames& names);

    std::set<HideNames> sets_;  // a set's address stays while the table does
    Memo withs_;
    Memo unions_;
    Memo intersections_;
};

}  // namespace kestrova
