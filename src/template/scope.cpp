// The scope stack. A scope makes visible the children of one node; the innermost
// scope is searched first, so an inner name hides an outer one.
#include "template/template_processor.h"

namespace kestrova {

void TemplateProcessor::PushScope(ParamNode* node) {
    scopes_.push_back(Scope{node->child.get(), nullptr});
}

void TemplateProcessor::PushOwnedScope(std::shared_ptr<ParamNode> holder) {
    ParamNode* names = holder->child.get();
    scopes_.push_back(Scope{names, std::move(holder)});
}

void TemplateProcessor::PopScope() {
    if (!scopes_.empty()) {
        scopes_.pop_back();
    }
}

bool TemplateProcessor::RemoveScope(const std::string& name) {
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        if (scope->names != nullptr && scope->names->text == name) {
            scopes_.erase(std::next(scope).base());
            return true;
        }
    }
    return false;
}

ParamNode* TemplateProcessor::Lookup(const std::string& name,
                                     std::shared_ptr<ParamNode>* owner) const {
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        for (ParamNode* node = scope->names; node != nullptr; node = node->next.get()) {
            if (node->text == name) {
                if (owner != nullptr) {
                    *owner = scope->owner;
                }
                return node;
            }
        }
    }
    return nullptr;
}

}  // namespace kestrova
