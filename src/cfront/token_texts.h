// Texts of tokens that are not bytes of the source being scanned (a macro's body, what «#» and
// «##» make, a file read in place), each kept once at an address that stays while the store does,
// so that a token carries a view of its text wherever it is moved.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "cfront/word_hash.h"

namespace kestrova {

class TokenTexts {
public:
    std::string_view Keep(std::string_view text) {
        const auto kept = texts_.find(text);
        return kept != texts_.end() ? *kept : *texts_.emplace(text).first;
    }
    bool Empty() const { return texts_.empty(); }

private:
    std::unordered_set<std::string, WordHash, std::equal_to<>> texts_;
};

}  // namespace kestrova
