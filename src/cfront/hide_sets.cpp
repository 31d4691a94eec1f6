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
    return &*sets_.insert(std::move(names)).first;
}

HideSet HideSets::With(HideSet hide, const std::string& name) {
    const auto [made, added] = withs_.try_emplace({hide, &name}, nullptr);
    if (added) {
        HideNames names;
        if (hide != nullptr) {
            names = *hide;
        }
        names.emplace_back(name);
        made->second = Intern(std::move(names));
    }
    return made->second;
}

HideSet HideSets::Union(HideSet own, HideSet added) {
    if (own == nullptr || own == added) {
        return added;
    }
    if (added == nullptr) {
        return own;
    }
    const auto [made, fresh] = unions_.try_emplace({own, added}, nullptr);
    if (fresh) {
        HideNames names = *own;
        for (const std::string_view name : *added) {
            if (!Hides(own, name)) {
                names.push_back(name);
            }
        }
        made->second = Intern(std::move(names));
    }
    return made->second;
}

HideSet HideSets::Intersection(HideSet a, HideSet b) {
    if (a == nullptr || b == nullptr) {
        return nullptr;
    }
    if (a == b) {
        return a;
    }
    const auto [made, fresh] = intersections_.try_emplace({a, b}, nullptr);
    if (fresh) {
        HideNames names;
        for (const std::string_view name : *a) {
            if (Hides(b, name)) {
                names.push_back(name);
            }
        }
        made->second = Intern(std::move(names));
    }
    return made->second;
}

}  // namespace kestrova
