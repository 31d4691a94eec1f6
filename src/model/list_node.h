// The tree of the parenthesised list syntax of project files: atoms and lists, each node with the
// next element of its enclosing list and, for a list, its first element.
#pragma once

#include <memory>
#include <string>

namespace kestrova {

struct ListNode {
    ListNode() = default;
    ~ListNode();  // iterative: long or deep trees must not exhaust the stack
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    static std::unique_ptr<ListNode> MakeAtom(std::string text);
    static std::unique_ptr<ListNode> MakeList();

    bool isList = false;
    std::string text;  // an atom's characters
    std::unique_ptr<ListNode> next;
    std::unique_ptr<ListNode> child;  // a list's first element
};

// Appends elements at the end of a list in constant time.
class ListBuilder {
  public:
    explicit ListBuilder(ListNode& list);
    ListNode& Append(std::unique_ptr<ListNode> element);
    void AppendAtom(std::string text) { Append(ListNode::MakeAtom(std::move(text))); }
    // (key value): a list of two atoms.
    void AppendKeyValue(const std::string& key, std::string value);
    void AppendKeyValue(const std::string& key, int value);

  private:
    ListNode& list_;
    ListNode* last_ = nullptr;
};

// The first element among the list's elements that is a list headed by the atom key.
const ListNode* FindKeyElement(const ListNode& list, const std::string& key);

// The atom that follows the key in its element; none when the key is missing, has no value, or
// its value is a list.
const std::string* FindKeyValue(const ListNode& list, const std::string& key);

// Is the list headed by the atom?
bool IsHeadedBy(const ListNode& node, const std::string& head);

}  // namespace kestrova
