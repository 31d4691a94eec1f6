/*
 * Builds, searches and frees the list tree. A list owns its first element through child and each
 * node owns its successor through next, so dropping the root frees everything. ListBuilder
 * remembers the last element to append after it, and the Find functions look only at direct
 * elements and return pointers into the tree, valid while it lives.
 */
#include "model/list_node.h"

#include <vector>

namespace kestrova {

ListNode::~ListNode() {
    std::vector<std::unique_ptr<ListNode>> pending;
    if (child) {
        pending.push_back(std::move(child));
    }
    if (next) {
        pending.push_back(std::move(next));
    }
    // Each node gives up its child and next before it is destroyed, so its own destructor finds
    // nothing to do and the calls never nest deeper.
    while (!pending.empty()) {
        std::unique_ptr<ListNode> node = std::move(pending.back());
        pending.pop_back();
        if (node->child) {
            pending.push_back(std::move(node->child));
        }
        if (node->next) {
            pending.push_back(std::move(node->next));
        }
    }
}

std::unique_ptr<ListNode> ListNode::MakeAtom(std::string text) {
    auto node = std::make_unique<ListNode>();
    node->text = std::move(text);
    return node;
}

std::unique_ptr<ListNode> ListNode::MakeList() {
    auto node = std::make_unique<ListNode>();
    node->isList = true;
    return node;
}

ListBuilder::ListBuilder(ListNode& list) : list_(list) {
    // A list that already has elements is continued at its end. Elements added behind the
    // builder's back would leave last_ out of date.
    for (ListNode* node = list.child.get(); node != nullptr; node = node->next.get()) {
        last_ = node;
    }
}

ListNode& ListBuilder::Append(std::unique_ptr<ListNode> element) {
    std::unique_ptr<ListNode>& slot = last_ == nullptr ? list_.child : last_->next;
    slot = std::move(element);
    last_ = slot.get();
    return *last_;
}

void ListBuilder::AppendKeyValue(const std::string& key, std::string value) {
    ListNode& element = Append(ListNode::MakeList());
    ListBuilder pair(element);
    pair.AppendAtom(key);
    pair.AppendAtom(std::move(value));
}

void ListBuilder::AppendKeyValue(const std::string& key, int value) {
    AppendKeyValue(key, std::to_string(value));
}

bool IsHeadedBy(const ListNode& node, const std::string& head) {
    return node.isList && node.child && !node.child->isList && node.child->text == head;
}

const ListNode* FindKeyElement(const ListNode& list, const std::string& key) {
    for (const ListNode* e = list.child.get(); e != nullptr; e = e->next.get()) {
        if (IsHeadedBy(*e, key)) {
            return e;
        }
    }
    return nullptr;
}

const std::string* FindKeyValue(const ListNode& list, const std::string& key) {
    const ListNode* element = FindKeyElement(list, key);
    if (element == nullptr) {
        return nullptr;
    }
    // IsHeadedBy has checked that child exists, so only the value after it can be null.
    const ListNode* value = element->child->next.get();
    if (value == nullptr || value->isList) {
        return nullptr;
    }
    return &value->text;
}

}  // namespace kestrova
