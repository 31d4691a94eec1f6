/*
 * Keeps sets of names that are passed around as pointers, null standing for the empty set. Adding
 * a name, uniting and intersecting first look up the result noted for the same two operands, and
 * only build and intern a set when there is none.
 */
#include "cfront/hide_sets.h"

#include <algorithm>

namespace kestrova {

bool Hides(HideSet hide, std::string_view name) {
    return hide != nullptr && std::find(hide->begin(), hide->end(), name) != hide->end();
}

HideSet HideSets::Intern(HideNames names) {
    if (names.empty()) {
        return nullptr;
    }
    // Equal names interned before give back the element already stored.
    return &*sets_.insert(std::move(names)).first;
}

template <class MakeNames>
HideSet HideSets::Made(Memo& memo, const void* a, const void* b, const MakeNames& names) {
    const std::pair<const void*, const void*> key{a, b};
    // A noted null is a result too, so an empty intersection is not computed again.
    if (const auto made = memo.find(key); made != memo.end()) {
        return made->second;
    }
    // Made before it is noted, so that a failure to make it notes nothing.
    const HideSet set = Intern(names());
    memo.emplace(key, set);
    return set;
}

HideSet HideSets::With(HideSet hide, const std::string& name) {
    // The key holds the address of name, not its text, so that string must stay in place and
    // unchanged while the memo is in use.
    return Made(withs_, hide, &name, [&] {
        HideNames names;
        if (hide != nullptr) {
            names = *hide;
        }
        names.emplace_back(name);
        return names;
    });
}

HideSet HideSets::Union(HideSet own, HideSet added) {
    if (own == nullptr || own == added) {
        return added;
    }
    if (added == nullptr) {
        return own;
    }
    return Made(unions_, own, added, [&] {
        HideNames names = *own;
        for (const std::string_view name : *added) {
            if (!Hides(own, name)) {
                names.push_back(name);
            }
        }
        return names;
    });
}

HideSet HideSets::Intersection(HideSet a, HideSet b) {
    if (a == nullptr || b == nullptr) {
        return nullptr;
    }
    if (a == b) {
        return a;
    }
    return Made(intersections_, a, b, [&] {
        HideNames names;
        for (const std::string_view name : *a) {
            if (Hides(b, name)) {
                names.push_back(name);
            }
        }
        return names;
    });
}

}  // namespace kestrova
