// The built-in functions: size, strcmp with string, random (numeric results) and
// toonehot, tobinary (text results, written only as block items by the interpreter).
#include <cmath>

#include "template/template_processor.h"

namespace kestrova {

namespace {

int ArgumentCount(const TemplateNode& call) {
    int count = 0;
    for (const TemplateNode* a = call.child.get(); a != nullptr; a = a->next.get()) {
        ++count;
    }
    return count;
}

}  // namespace

int32_t TemplateProcessor::EvaluateCall(const TemplateNode& call) {
    if (call.text == "size") {
        return CallSize(call);
    }
    if (call.text == "strcmp") {
        return CallStrcmp(call);
    }
    if (call.text == "random") {
        return CallRandom(call);
    }
    return ReportAtNode(call, "Function does not exist or does not return a value");
}

// size(v): the smallest n >= 0 with 2^n >= v, at most 31.
int32_t TemplateProcessor::CallSize(const TemplateNode& call) {
    if (call.child == nullptr) {
        return ReportAtNode(call, "Function size needs 1 parameter");
    }
    const int64_t v = Evaluate(*call.child);
    if (errorFlag_) {
        return 0;
    }
    int32_t n = 0;
    while (n < 31 && (int64_t{1} << n) < v) {
        ++n;
    }
    return n;
}

// random(a, b): r * (b - a) / 32767 with r drawn from 0 to 32767; not offset by a.
int32_t TemplateProcessor::CallRandom(const TemplateNode& call) {
    if (ArgumentCount(call) < 2) {
        return ReportAtNode(call, "Function random needs 2 parameters");
    }
    const int32_t a = Evaluate(*call.child);
    const int32_t b = Evaluate(*call.child->next);
    if (errorFlag_) {
        return 0;
    }
    const int32_t span =
        static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a));
    const int r = std::uniform_int_distribution<int>(0, 32767)(random_);
    return static_cast<int32_t>(std::trunc(r * static_cast<double>(span) / 32767.0));
}

// The text of one strcmp argument: the value of a name, or the name inside \string(...).
bool TemplateProcessor::ArgumentText(const TemplateNode& argument, const TemplateNode& call,
                                     std::string& text) {
    if (argument.kind == NodeKind::Name) {
        const ParamNode* named = Lookup(argument);
        if (named == nullptr) {
            return ReportAtNode(call, "Parameter not found");
        }
        if (named->child == nullptr) {
            return ReportAtNode(call, "Parameter \"%s\" has no value", argument.text.c_str());
        }
        text = named->child->text;
        return true;
    }
    if (argument.kind == NodeKind::Call && argument.text == "string") {
        if (argument.child == nullptr) {
            return ReportAtNode(call, "Function string needs 1 parameter");
        }
        if (argument.child->kind != NodeKind::Name) {
            return ReportAtNode(call, "Function string needs 1 id parameter");
        }
        text = argument.child->text;
        return true;
    }
    return ReportAtNode(call, "Function strcmp compares names or \\string(name), not expressions");
}

// strcmp(a, b): 1 when the two texts are equal byte for byte.
int32_t TemplateProcessor::CallStrcmp(const TemplateNode& call) {
    const TemplateNode* first = call.child.get();
    if (first == nullptr) {
        return ReportAtNode(call, "Function strcmp needs 2 parameters");
    }
    std::string a;
    if (!ArgumentText(*first, call, a)) {
        return 0;
    }
    if (first->next == nullptr) {
        return ReportAtNode(call, "Function strcmp needs 2 parameters");
    }
    std::string b;
    if (!ArgumentText(*first->next, call, b)) {
        return 0;
    }
    return a == b ? 1 : 0;
}

// The two arguments of toonehot and tobinary, evaluated in order; false after a report.
bool TemplateProcessor::TextArguments(const TemplateNode& call, int32_t& value, int32_t& width) {
    if (ArgumentCount(call) < 2) {
        return ReportAtNode(call, "Function %s needs 2 parameters", call.text.c_str());
    }
    value = Evaluate(*call.child);
    if (errorFlag_) {
        return false;
    }
    width = Evaluate(*call.child->next);
    if (errorFlag_) {
        return false;
    }
    if (width < 0) {
        return ReportAtNode(call, "Function %s needs a width of 0 or more, not %d",
                            call.text.c_str(), width);
    }
    if (width > kMaxBitWidth) {
        return ReportAtNode(call, "Function %s writes at most %d digits, not %d",
                            call.text.c_str(), kMaxBitWidth, width);
    }
    return true;
}

// toonehot(v, w): w digits 0 with a 1 at bit v - 1 counted from the right; v = 0 gives zeros.
std::string TemplateProcessor::OneHotText(const TemplateNode& call) {
    int32_t value = 0;
    int32_t width = 0;
    if (!TextArguments(call, value, width)) {
        return {};
    }
    if (value < 0 || value > width) {
        ReportAtNode(call, "Function toonehot needs a value from 0 to the width %d, not %d",
                     width, value);
        return {};
    }
    std::string text(static_cast<size_t>(width), '0');
    if (value > 0) {
        text[static_cast<size_t>(width - value)] = '1';
    }
    return text;
}

// tobinary(v, w): w digits filled from the right with v's bits; a negative v gives those of -v.
std::string TemplateProcessor::BitStringText(const TemplateNode& call) {
    int32_t value = 0;
    int32_t width = 0;
    if (!TextArguments(call, value, width)) {
        return {};
    }
    std::string text(static_cast<size_t>(width), '0');
    for (int32_t i = width - 1; i >= 0; --i) {
        text[static_cast<size_t>(i)] = value % 2 != 0 ? '1' : '0';
        value /= 2;
    }
    return text;
}

}  // namespace kestrova
