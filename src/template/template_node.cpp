#include "template/template_node.h"

namespace kestrova {

TemplateNode::~TemplateNode() {
    std::unique_ptr<TemplateNode> sibling = std::move(next);
    while (sibling) {
        sibling = std::move(sibling->next);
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
        default:
            return false;
    }
}

}  // namespace kestrova
