// The hash of the front end's tables of names (type names, macros): FNV-1a. A C name is a few
// bytes, for which it costs half of what the library's hash does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrova {

struct WordHash {
    using is_transparent = void;
    size_t operator()(std::string_view word) const {
        uint64_t hash = 14695981039346656037u;
        for (const char c : word) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
        }
        return static_cast<size_t>(hash);
    }
};

}  // namespace kestrova
