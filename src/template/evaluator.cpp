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

// A name's value in full: every error, and a value that names another one.
int32_t TemplateProcessor::EvaluateName(const TemplateNode& node) {
    const ParamNode* named = Lookup(node);
    if (named == nullptr) {
        return ReportAtNode(node, "parameter \"%s\" not found", node.text.c_str());
    }
    if (named->child == nullptr) {
        return ReportAtNode(node, "Parameter \"%s\" has no value", node.text.c_str());
    }
    const ParamNode& value = *named->child;
    return value.number.has_value() ? *value.number : ValueOf(&value, node);
}

int32_t TemplateProcessor::EvaluateNameNode(TemplateProcessor& processor,
                                            const TemplateNode& node) {
    return processor.Operand(node);
}

int32_t TemplateProcessor::EvaluateNumber(TemplateProcessor&, const TemplateNode& node) {
    return node.number;
}

int32_t TemplateProcessor::EvaluateNot(TemplateProcessor& processor, const TemplateNode& node) {
    return node.child != nullptr && processor.Operand(*node.child) == 0 ? 1 : 0;
}

int32_t TemplateProcessor::EvaluateCallNode(TemplateProcessor& processor,
                                            const TemplateNode& node) {
    return processor.EvaluateCall(node);
}

int32_t TemplateProcessor::EvaluateUnknown(TemplateProcessor& processor, const TemplateNode& node) {
    return processor.ReportAtNode(node, "Expression not known");
}

int32_t TemplateProcessor::ReportDivisionByZero(TemplateProcessor& processor,
                                                const TemplateNode& node) {
    return processor.ReportAtNode(node, "Division by zero");
}

// And and Or do not evaluate the right operand when the left decides.
int32_t TemplateProcessor::EvaluateAnd(TemplateProcessor& processor, const TemplateNode& node) {
    const TemplateNode* left = node.child.get();
    if (left == nullptr || left->next == nullptr) {
        return EvaluateUnknown(processor, node);
    }
    return processor.Operand(*left) == 0 ? 0 : (processor.Operand(*left->next) != 0 ? 1 : 0);
}

int32_t TemplateProcessor::EvaluateOr(TemplateProcessor& processor, const TemplateNode& node) {
    const TemplateNode* left = node.child.get();
    if (left == nullptr || left->next == nullptr) {
        return EvaluateUnknown(processor, node);
    }
    return processor.Operand(*left) != 0 ? 1 : (processor.Operand(*left->next) != 0 ? 1 : 0);
}

// An arithmetic operator or a comparison: the left operand first, then the right.
template <NodeKind kind>
int32_t TemplateProcessor::EvaluateBinary(TemplateProcessor& processor, const TemplateNode& node) {
    const TemplateNode* left = node.child.get();
    if (left == nullptr || left->next == nullptr) {
        return EvaluateUnknown(processor, node);
    }
    const int32_t a = processor.Operand(*left);
    const int32_t b = processor.Operand(*left->next);
    const uint32_t ua = static_cast<uint32_t>(a);
    const uint32_t ub = static_cast<uint32_t>(b);
    switch (kind) {
        case NodeKind::Plus:
            return Wrap(ua + ub);
        case NodeKind::Minus:
            return Wrap(ua - ub);
        case NodeKind::Times:
            return Wrap(ua * ub);
        case NodeKind::Divide:
            if (b == 0) {
                return ReportDivisionByZero(processor, node);
            }
            return b == -1 ? Wrap(0u - ua) : a / b;  // -1: also the wrap of the smallest value
        case NodeKind::Equal:
            return a == b ? 1 : 0;
        case NodeKind::NotEqual:
            return a != b ? 1 : 0;
        case NodeKind::Greater:
            return a > b ? 1 : 0;
        case NodeKind::GreaterEqual:
            return a >= b ? 1 : 0;
        case NodeKind::Less:
            return a < b ? 1 : 0;
        case NodeKind::LessEqual:
            return a <= b ? 1 : 0;
        default:
            return 0;
    }
}

EvaluateFunction TemplateProcessor::EvaluatorOf(NodeKind kind) {
    switch (kind) {
        case NodeKind::Name:
            return EvaluateNameNode;
        case NodeKind::Number:
            return EvaluateNumber;
        case NodeKind::Not:
            return EvaluateNot;
        case NodeKind::Call:
            return EvaluateCallNode;
        case NodeKind::And:
            return EvaluateAnd;
        case NodeKind::Or:
            return EvaluateOr;
        case NodeKind::Plus:
            return EvaluateBinary<NodeKind::Plus>;
        case NodeKind::Minus:
            return EvaluateBinary<NodeKind::Minus>;
        case NodeKind::Times:
            return EvaluateBinary<NodeKind::Times>;
        case NodeKind::Divide:
            return EvaluateBinary<NodeKind::Divide>;
        case NodeKind::Equal:
            return EvaluateBinary<NodeKind::Equal>;
        case NodeKind::NotEqual:
            return EvaluateBinary<NodeKind::NotEqual>;
        case NodeKind::Greater:
            return EvaluateBinary<NodeKind::Greater>;
        case NodeKind::GreaterEqual:
            return EvaluateBinary<NodeKind::GreaterEqual>;
        case NodeKind::Less:
            return EvaluateBinary<NodeKind::Less>;
        case NodeKind::LessEqual:
            return EvaluateBinary<NodeKind::LessEqual>;
        default:
            return EvaluateUnknown;
    }
}

}  // namespace kestrova
