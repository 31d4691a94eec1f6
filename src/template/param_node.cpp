/*
 * Builds the parameter tree's named values, keeps a node's text and cached number in step, and
 * prints a tree for reading. MakePair fills a slot and returns the next, so calls chain into a
 * sibling list that Describe later walks in the same order.
 */
#include "template/param_node.h"

#include <charconv>

namespace kestrova {

ParamNode::~ParamNode() {
    std::unique_ptr<ParamNode> sibling = std::move(next);
    while (sibling) {
        // The move empties the old node's next before that node is deleted, so its own destructor
        // finds no siblings to walk.
        sibling = std::move(sibling->next);
    }
}

void SetAnyNumber(ParamNode& node, int32_t value) {
    // A loop's next count: its digits are counted up in place.
    if (node.number.has_value() && *node.number >= 0 &&
        int64_t{value} == int64_t{*node.number} + 1) {
        std::string& text = node.text;
        size_t digit = text.size();
        // Carry: "199" becomes "100" here, then "200" below; "99" becomes "00" and gains a leading
        // 1.
        while (digit > 0 && text[digit - 1] == '9') {
            text[--digit] = '0';
        }
        if (digit == 0) {
            text.insert(text.begin(), '1');
        } else {
            ++text[digit - 1];
        }
        node.number = value;
        return;
    }
    char digits[16];
    // An int32_t needs at most 11 characters, so this cannot fail; no terminator is written, hence
    // the end pointer.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    node.text.assign(digits, end);
    node.number = value;
}

ParamSlot& MakePair(const std::string& name, const std::string& value, ParamSlot& slot) {
    slot = std::make_unique<ParamNode>(name);
    slot->child = std::make_unique<ParamNode>(value);
    return slot->next;
}

ParamSlot& MakeIntPair(const std::string& name, int value, ParamSlot& slot) {
    return MakePair(name, std::to_string(value), slot);
}

namespace {

std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            default:
                // The unsigned copy keeps bytes from 128 up out of this branch; byte 27 gives
                // \x1b.
                if (byte < 32) {
                    static const char kHex[] = "0123456789abcdef";
                    out += "\\x";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 15];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

bool IsNamedValue(const ParamNode& node) {
    // A group holding one named value fails this test because its child has a child.
    return node.child != nullptr && node.child->child == nullptr && node.child->next == nullptr;
}

// Iterative over siblings; recursion only into groups, whose depth the builders fix.
void Describe(const ParamNode* node, int depth, std::string& out) {
    for (; node != nullptr; node = node->next.get()) {
        out.append(static_cast<size_t>(depth) * 2, ' ');
        out += Escaped(node->text);
        if (IsNamedValue(*node)) {
            out += " = " + Escaped(node->child->text) + "\n";
        } else {
            out += "\n";
            Describe(node->child.get(), depth + 1, out);
        }
    }
}

}  // namespace

std::string DescribeTree(const ParamNode* tree) {
    std::string out;
    Describe(tree, 0, out);
    return out;
}

}  // namespace kestrova
