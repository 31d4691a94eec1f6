/*
 * Frees a template's syntax tree with an explicit stack instead of recursion, and tells the
 * two-operand operator kinds from all others.
 */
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

bool IsBinaryOperator(NodeKind kind) {
    switch (kind) {
        case NodeKind::Equal:
        case NodeKind::NotEqual:
        case NodeKind::Greater:
        case NodeKind::GreaterEqual:
        case NodeKind::Less:
        case NodeKind::LessEqual:
        case NodeKind::Plus:
        case NodeKind::Minus:
        case NodeKind::Times:
        case NodeKind::Divide:
        case NodeKind::And:
        case NodeKind::Or:
            return true;
        // Not lands here too: it has a single operand.
        default:
            return false;
    }
}

}  // namespace kestrova
