#include "cfront/parse_data.h"

#include <algorithm>

namespace kestrova {

ParseData& ParseData::Instance() {
    static ParseData data;
    return data;
}

void ParseData::ClearTypeNames() {
    std::unordered_set<std::string, Hash, std::equal_to<>>().swap(typeNames_);
}

void ParseData::AddTypeName(std::string_view name) { typeNames_.emplace(name); }

bool ParseData::IsTypeName(std::string_view name) const {
    return typeNames_.find(name) != typeNames_.end();
}

void ParseData::SetCaptured(std::string text, size_t length) {
    captured_ = std::move(text);
    capturedLength_ = std::min(length, captured_.size());
}

std::string_view ParseData::CapturedText() const {
    return std::string_view(captured_).substr(0, capturedLength_);
}

}  // namespace kestrova
