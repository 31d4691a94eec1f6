// The syntax tree of a template. A block is a list of nodes linked by next; a node owns
// the list that hangs from its child. The shapes per kind:
//   Text, Name, Number   text; no child
//   Call                 text = function name; child = argument expressions, linked by next
//   two-operand operator child = left operand; child->next = right operand
//   Not                  child = operand
//   For                  child = H1(child: variable name) -> H2(lower) -> H3(upper) -> H4(body)
//   Forall               child = V (text = iterated name); V->next = first node of the body
//   While                child = C(condition) -> B(body)
//   If                   child = condition -> T(then-block) [-> E(else-block; for elsif an If)]
//   Comment, Error       child = Text node with the raw text, or none
//   Create, Delete       text = variable name
//   Assign               text = variable name; child = value expression
// Holder nodes (H1..H4, C, B, T, E) have the kind Holder and are never executed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kestrova {

struct ParamNode;
struct TemplateNode;
class TemplateProcessor;

// How a node is evaluated as an expression: chosen by its kind when the parser makes it, so that
// evaluating a tree is one indirect call a node rather than a walk through every case.
using EvaluateFunction = int32_t (*)(TemplateProcessor& processor, const TemplateNode& node);

// What the last lookup of a node's name found, and the scope stack's generation then. A tree is
// executed by one processor at a time, so the processor may note this on a const node.
struct LookupCache {
    ParamNode* found = nullptr;
    uint64_t generation = 0;  // 0: nothing noted
};

enum class NodeKind {
    Text,
    Name,
    Number,
    Call,
    Equal,
    NotEqual,
    Greater,
    GreaterEqual,
    Less,
    LessEqual,
    Plus,
    Minus,
    Times,
    Divide,
    And,
    Or,
    Not,
    For,
    Forall,
    While,
    If,
    Comment,
    Error,
    Create,
    Assign,
    Delete,
    Holder,
};

struct TemplateNode {
    TemplateNode(NodeKind kind, int32_t line) : kind(kind), line(line) {}
    // Releases everything below by iteration: an elsif chain nests as deep as it is long.
    ~TemplateNode();
    TemplateNode(const TemplateNode&) = delete;
    TemplateNode& operator=(const TemplateNode&) = delete;

    NodeKind kind;
    std::string text;
    int32_t line;  // the processor's line when the parser made the node
    int32_t number = 0;          // a Number's value, read once by the parser
    mutable LookupCache lookup;  // for Name and Assign nodes and a call's name arguments
    EvaluateFunction evaluate = nullptr;
    std::unique_ptr<TemplateNode> next;
    std::unique_ptr<TemplateNode> child;
};

using NodeSlot = std::unique_ptr<TemplateNode>;

// The decimal number of the text's leading digits, wrapping modulo 2^32 like the arithmetic.
int32_t LeadingNumber(std::string_view text);

// The block in template form with braces, as the run's dump writes it: a trace for reading.
std::string DumpBlock(const TemplateNode* block);
std::string DumpExpression(const TemplateNode* expression);

}  // namespace kestrova
