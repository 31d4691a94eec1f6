// Dump: the syntax tree written back in template form, always with braces, an elsif
// chain as nested ifs. A trace for reading, not a template.
#include "template/template_node.h"

namespace kestrova {

namespace {

// Kinds without a sign of their own give an empty text rather than an error. DumpNode relies on
// this in its default case, where a kind with no sign would show as its two operands side by side.
const char* OperatorText(NodeKind kind) {
    switch (kind) {
        case NodeKind::Equal: return "=";
        case NodeKind::NotEqual: return "!=";
        case NodeKind::Greater: return ">";
        case NodeKind::GreaterEqual: return ">=";
        case NodeKind::Less: return "<";
        case NodeKind::LessEqual: return "<=";
        case NodeKind::Plus: return "+";
        case NodeKind::Minus: return "-";
        case NodeKind::Times: return "*";
        case NodeKind::Divide: return "/";
        case NodeKind::And: return "&";
        case NodeKind::Or: return "|";
        default: return "";
    }
}

// Passes null through, so callers can step into a holder that may be missing without a test at
// each place.
const TemplateNode* ChildOf(const TemplateNode* holder) {
    return holder != nullptr ? holder->child.get() : nullptr;
}

void DumpNode(const TemplateNode& node, std::string& out);

// Siblings are followed here because DumpNode writes the node it is given and leaves that node's
// next alone.
void DumpList(const TemplateNode* block, std::string& out) {
    for (const TemplateNode* node = block; node != nullptr; node = node->next.get()) {
        DumpNode(*node, out);
    }
}

// Writes one node and ignores its next, which DumpList would follow. That matters for operands and
// conditions: the next of a left operand is the right operand, and the next of an if condition is
// the holder of its then-block.
void DumpOne(const TemplateNode* expression, std::string& out) {
    if (expression != nullptr) {
        DumpNode(*expression, out);
    }
}

// The raw text sits in the first child and is copied as it is, with no escaping.
void DumpRaw(const char* keyword, const TemplateNode& node, std::string& out) {
    out += std::string("{") + keyword + " ";
    if (node.child != nullptr) {
        out += node.child->text;
    }
    out += "}";
}

// The children are four holders in a fixed order: variable, lower bound, upper bound, body. If one
// is missing, those after it become null too, and their parts are left out while the keywords are
// still written.
void DumpFor(const TemplateNode& node, std::string& out) {
    const TemplateNode* h1 = node.child.get();
    const TemplateNode* h2 = h1 != nullptr ? h1->next.get() : nullptr;
    const TemplateNode* h3 = h2 != nullptr ? h2->next.get() : nullptr;
    const TemplateNode* h4 = h3 != nullptr ? h3->next.get() : nullptr;
    out += "{for " + (ChildOf(h1) != nullptr ? h1->child->text : std::string()) + "=";
    DumpOne(ChildOf(h2), out);
    out += " to ";
    DumpOne(ChildOf(h3), out);
    out += "}";
    DumpList(ChildOf(h4), out);
    out += "{endfor}";
}

// An else-block that is a single If (an elsif arm) is written in this loop, not by a call, and
// its {endif} is added at the end; a long chain needs no stack per arm.
void DumpIf(const TemplateNode& node, std::string& out) {
    // Counts the ifs opened so far, since each arm of a chain becomes a nested if that needs its
    // own end. For example, {if a}x{elsif b}y{else}z{endif} is written as {if a}x{else}{if
    // b}y{else}z{endif}{endif}, with endifs at 2.
    size_t endifs = 0;
    for (const TemplateNode* arm = &node; arm != nullptr;) {
        const TemplateNode* condition = arm->child.get();
        const TemplateNode* thenHolder = condition != nullptr ? condition->next.get() : nullptr;
        const TemplateNode* elseHolder = thenHolder != nullptr ? thenHolder->next.get() : nullptr;
        out += "{if ";
        DumpOne(condition, out);
        out += "}";
        DumpList(ChildOf(thenHolder), out);
        ++endifs;
        arm = nullptr;
        if (elseHolder != nullptr) {
            out += "{else}";
            const TemplateNode* block = elseHolder->child.get();
            // The If must be alone in the block. With siblings after it, moving on to it as the
            // next arm would lose them, so such a block goes through DumpList, where the inner If
            // closes itself before the siblings are written.
            if (block != nullptr && block->kind == NodeKind::If && block->next == nullptr) {
                arm = block;
            } else {
                DumpList(block, out);
            }
        }
    }
    for (size_t i = 0; i < endifs; ++i) {
        out += "{endif}";
    }
}

void DumpNode(const TemplateNode& node, std::string& out) {
    switch (node.kind) {
        case NodeKind::Text:
        case NodeKind::Name:
        case NodeKind::Number:
            out += node.text;
            return;
        case NodeKind::For:
            DumpFor(node, out);
            return;
        case NodeKind::Forall: {
            // Unlike a for, a forall has no holder for its body: the first child is the variable
            // and its later siblings are the body itself.
            const TemplateNode* variable = node.child.get();
            out += "{forall " + (variable != nullptr ? variable->text : std::string()) + "}";
            DumpList(variable != nullptr ? variable->next.get() : nullptr, out);
            out += "{endforall}";
            return;
        }
        case NodeKind::While:
            out += "{while ";
            // A while has two holders, the condition's first and the body's second.
            DumpOne(ChildOf(node.child.get()), out);
            out += "}";
            DumpList(node.child != nullptr ? ChildOf(node.child->next.get()) : nullptr, out);
            out += "{endwhile}";
            return;
        case NodeKind::If:
            DumpIf(node, out);
            return;
        case NodeKind::Not:
            // The brackets are written even around a plain name, so !a is shown as !(a).
            out += "!(";
            DumpOne(node.child.get(), out);
            out += ")";
            return;
        case NodeKind::Call:
            out += "\\" + node.text + "(";
            for (const TemplateNode* a = node.child.get(); a != nullptr; a = a->next.get()) {
                if (a != node.child.get()) {
                    out += ",";
                }
                DumpNode(*a, out);
            }
            out += ")";
            return;
        case NodeKind::Comment:
            DumpRaw("c", node, out);
            return;
        case NodeKind::Error:
            DumpRaw("error", node, out);
            return;
        case NodeKind::Create:
            out += "{create " + node.text + "}";
            return;
        case NodeKind::Assign:
            out += "{assign " + node.text + " ";
            DumpOne(node.child.get(), out);
            out += "}";
            return;
        case NodeKind::Delete:
            out += "{delete " + node.text + "}";
            return;
        // A holder only groups nodes. Its parent reaches the contents through ChildOf, so one met
        // directly adds nothing.
        case NodeKind::Holder:
            return;
        // Operands are written without brackets, so the trees of (a+b)*c and a+b*c give the same
        // text, a+b*c.
        default:  // a two-operand operator
            DumpOne(node.child.get(), out);
            out += OperatorText(node.kind);
            DumpOne(node.child != nullptr ? node.child->next.get() : nullptr, out);
            return;
    }
}

}  // namespace

// Takes the first node of a block and writes its siblings too; null gives an empty text.
std::string DumpBlock(const TemplateNode* block) {
    std::string out;
    DumpList(block, out);
    return out;
}

// Takes a single expression. Its next is not written, so a condition or operand can be passed
// while still linked into its tree.
std::string DumpExpression(const TemplateNode* expression) {
    std::string out;
    DumpOne(expression, out);
    return out;
}

}  // namespace kestrova
