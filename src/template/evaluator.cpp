// Expressions at run time: signed 32-bit integers with two's-complement wrap-around,
// truth as 0 or not 0. Every report is made at the line of the node being evaluated; after a
// report the result is meaningless and the interpreter stops at its next test of the error flag.
#include <algorithm>
#include <vector>

#include "template/template_processor.h"

namespace kestrova {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int32_t Wrap(uint32_t value) { return static_cast<int32_t>(value); }

// A value's text that is a number or a truth word gives it; false for the name of another value.
bool LiteralValue(const std::string& text, int32_t& value) {
    if (!text.empty() && IsDigit(text[0])) {
        value = LeadingNumber(text);
        return true;
    }
    // assign and the tree builders write negative numbers with a minus sign; read them back as
    // numbers rather than as the name of another value, which no name could match.
    if (text.size() > 1 && text[0] == '-' && IsDigit(text[1])) {
        value = Wrap(0u - static_cast<uint32_t>(LeadingNumber(std::string_view(text).substr(1))));
        return true;
    }
    if (text == "true" || text == "false") {
        value = text == "true" ? 1 : 0;
        return true;
    }
    return false;
}

// An arithmetic operator's or a comparison's value; false for a division by zero.
bool Combine(NodeKind kind, int32_t a, int32_t b, int32_t& value) {
    const uint32_t ua = static_cast<uint32_t>(a);
    const uint32_t ub = static_cast<uint32_t>(b);
    switch (kind) {
        case NodeKind::Plus: value = Wrap(ua + ub); break;
        case NodeKind::Minus: value = Wrap(ua - ub); break;
        case NodeKind::Times: value = Wrap(ua * ub); break;
        case NodeKind::Divide:
            if (b == 0) {
                return false;
            }
            value = b == -1 ? Wrap(0u - ua) : a / b;  // -1: also the wrap of the smallest value
            break;
        case NodeKind::Equal: value = a == b ? 1 : 0; break;
        case NodeKind::NotEqual: value = a != b ? 1 : 0; break;
        case NodeKind::Greater: value = a > b ? 1 : 0; break;
        case NodeKind::GreaterEqual: value = a >= b ? 1 : 0; break;
        case NodeKind::Less: value = a < b ? 1 : 0; break;
        case NodeKind::LessEqual: value = a <= b ? 1 : 0; break;
        default: value = 0; break;
    }
    return true;
}

}  // namespace

// A value is a number, a truth word, or the name of another value. The chain is followed without
// recursion, and a chain that comes back to a value already seen is an error, not a hang.
int32_t TemplateProcessor::ValueOf(const ParamNode* value, const TemplateNode& at) {
    std::vector<const ParamNode*> seen;
    int32_t literal = 0;
    while (true) {
        if (value->number.has_value()) {
            return *value->number;
        }
        const std::string& text = value->text;
        if (LiteralValue(text, literal)) {
            return literal;
        }
        const ParamNode* named = Lookup(text);
        if (named == nullptr) {
            return ReportAtNode(at, "parameter \"%s\" not found", text.c_str());
        }
        if (named->child == nullptr) {
            return ReportAtNode(at, "Parameter \"%s\" has no value", text.c_str());
        }
        if (std::find(seen.begin(), seen.end(), named) != seen.end()) {
            return ReportAtNode(at, "values refer to each other in a cycle through \"%s\"",
                                text.c_str());
        }
        seen.push_back(named);
        value = named->child.get();
    }
}

int32_t TemplateProcessor::Evaluate(const TemplateNode& node) {
    switch (node.kind) {
        case NodeKind::Name: {
            const ParamNode* named = Lookup(node);
            if (named == nullptr) {
                return ReportAtNode(node, "parameter \"%s\" not found", node.text.c_str());
            }
            if (named->child == nullptr) {
                return ReportAtNode(node, "Parameter \"%s\" has no value", node.text.c_str());
            }
            const ParamNode& value = *named->child;
            // A loop's count or an assigned value is read without the call.
            return value.number.has_value() ? *value.number : ValueOf(&value, node);
        }
        case NodeKind::Number:
            return node.number;
        case NodeKind::Not:
            return node.child != nullptr && Evaluate(*node.child) == 0 ? 1 : 0;
        case NodeKind::Call:
            return EvaluateCall(node);
        default:
            break;
    }
    if (!IsBinaryOperator(node.kind) || node.child == nullptr || node.child->next == nullptr) {
        return ReportAtNode(node, "Expression not known");
    }
    const int32_t a = Evaluate(*node.child);
    const TemplateNode& right = *node.child->next;
    // And and Or do not evaluate the right operand when the left decides.
    if (node.kind == NodeKind::And) {
        return a == 0 ? 0 : (Evaluate(right) != 0 ? 1 : 0);
    }
    if (node.kind == NodeKind::Or) {
        return a != 0 ? 1 : (Evaluate(right) != 0 ? 1 : 0);
    }
    // A number on the right, as in «i * 2», is taken without a call.
    const int32_t b = right.kind == NodeKind::Number ? right.number : Evaluate(right);
    int32_t value = 0;
    if (!Combine(node.kind, a, b, value)) {
        return ReportAtNode(node, "Division by zero");
    }
    return value;
}

}  // namespace kestrova
