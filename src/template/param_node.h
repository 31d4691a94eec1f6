// The parameter tree: what templates read. A tree is a list of sibling nodes; a named value is a
// node whose first child holds the value as text, a group is a node whose children are further
// named values and groups.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kestrova {

struct ParamNode {
    ParamNode() = default;
    explicit ParamNode(std::string text) : text(std::move(text)) {}
    // Siblings are released one after the other, not by recursion, so that a long list cannot
    // exhaust the stack.
    ~ParamNode();
    ParamNode(const ParamNode&) = delete;
    ParamNode& operator=(const ParamNode&) = delete;

    std::string text;  // a name, or a value when the node is a named value's first child
    // What text reads as, noted by SetNumber so that a loop's count is not read again from its
    // digits on every use. Whoever changes text otherwise resets it.
    std::optional<int32_t> number;
    std::unique_ptr<ParamNode> next;
    std::unique_ptr<ParamNode> child;
};

// A slot is where a list begins or the next field of the previous sibling.
using ParamSlot = std::unique_ptr<ParamNode>;

// Stores a new named value in the slot and gives the slot that follows it (the new node's next).
ParamSlot& MakePair(const std::string& name, const std::string& value, ParamSlot& slot);
// The same with the integer written in decimal, a minus sign for negative values.
ParamSlot& MakeIntPair(const std::string& name, int value, ParamSlot& slot);

// The node's text becomes the value in decimal, a minus sign for a negative one, and its number the
// value.
void SetAnyNumber(ParamNode& node, int32_t value);
// The same, a loop's next count taken in line when only its last digit changes.
inline void SetNumber(ParamNode& node, int32_t value) {
    if (value > 0 && node.number == value - 1 && !node.text.empty() && node.text.back() != '9') {
        ++node.text.back();
        node.number = value;
        return;
    }
    SetAnyNumber(node, value);
}

// The tree as a template sees it, one node a line, children indented by two blanks:
//   projname = root        a named value
//   function               a group (or a name without a value)
//     fname = fir
// Bytes below 32 and the backslash in names and values are written as C escapes (\r, \n, \t,
// \\, \xNN), so that every node stays on one line.
std::string DescribeTree(const ParamNode* tree);

}  // namespace kestrova
