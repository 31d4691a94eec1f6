#include "template/template_node.h"

#include <vector>

namespace kestrova {

TemplateNode::~TemplateNode() {
    if (child == nullptr && next == nullptr) {
        return;
    }
    // Every node below is detached before it is released, so no destructor call nests in another.
    std::vector<std::unique_ptr<TemplateNode>> pending;
    // Moving a link out leaves it null. Each node popped below is therefore already childless when
    // it goes out of scope, and its destructor takes the early return above.
    pending.push_back(std::move(child));
    pending.push_back(std::move(next));
    while (!pending.empty()) {
        std::unique_ptr<TemplateNode> node = std::move(pending.back());
        pending.pop_back();
        if (node != nullptr) {
            pending.push_back(std::move(node->child));
            pending.push_back(std::move(node->next));
        }
    }
}

int32_t LeadingNumber(std::string_view text) {
    uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10u + static_cast<uint32_t>(c - '0');
    }
    return static_cast<int32_t>(value);
}

}  // namespace kestrova
