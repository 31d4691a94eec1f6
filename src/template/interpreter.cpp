// The interpreter: executes a syntax tree into the output file. Plain text is written
// under the whitespace rule, which depends on the after-directive flag: directives set it, writing
// a name's value clears it, and it is carried from one run to the next.
#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "core/format.h"
#include "template/template_processor.h"

namespace kestrova {

void TemplateProcessor::StartOutput() {
    deliveredBytes_ = 0;
    blockUsed_ = 0;
    limitReached_ = false;
    MeasureRoom();
}

void TemplateProcessor::MeasureRoom() {
    room_ = kOutputBlock - blockUsed_;
    if (outputLimit_ > 0) {
        const int64_t allowed = outputLimit_ - deliveredBytes_ - static_cast<int64_t>(blockUsed_);
        room_ = allowed <= 0 ? 0 : std::min(room_, static_cast<size_t>(allowed));
    }
}

// An empty piece, a piece beyond the block's room, or the one that reaches the output limit, after
// which nothing more is written.
void TemplateProcessor::WriteAnyPiece(std::string_view bytes) {
    if (bytes.empty() || limitReached_) {
        return;
    }
    const int64_t total =
        deliveredBytes_ + static_cast<int64_t>(blockUsed_) + static_cast<int64_t>(bytes.size());
    if (outputLimit_ > 0 && total > outputLimit_) {
        limitReached_ = true;
        room_ = 0;
        ReportOutputLimit();
        return;
    }
    if (bytes.size() > kOutputBlock - blockUsed_) {
        FlushBlock();
        if (bytes.size() > kOutputBlock) {
            Deliver(bytes);
            deliveredBytes_ += static_cast<int64_t>(bytes.size());
            MeasureRoom();
            return;
        }
    }
    std::memcpy(block_.get() + blockUsed_, bytes.data(), bytes.size());
    blockUsed_ += bytes.size();
    MeasureRoom();
}

namespace {

// The decimal digits of value, after a minus sign when it is negative, written back to front so
// that they end at end (which has at least 11 bytes before it); gives where they begin. With
// std::to_chars instead, the 1 M-row loop ran 3 to 4 % slower.
char* DecimalEndingAt(char* end, int32_t value) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    uint32_t rest = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char* start = end;
    while (rest >= 100) {
        const uint32_t pair = rest % 100 * 2;
        rest /= 100;
        start -= 2;
        std::memcpy(start, kPairs + pair, 2);
    }
    if (rest >= 10) {
        start -= 2;
        std::memcpy(start, kPairs + rest * 2, 2);
    } else {
        *--start = static_cast<char>('0' + rest);
    }
    if (value < 0) {
        *--start = '-';
    }
    return start;
}

// log10 from the bit width (1233 / 4096 is just below log10 2), then one compare to settle it.
size_t DecimalLength(int32_t value) {
    static constexpr uint32_t kPowers[] = {1,      10,      100,      1000,      10000,
                                           100000, 1000000, 10000000, 100000000, 1000000000};
    const uint32_t magnitude =
        (value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value)) | 1;
    const int estimate = std::bit_width(magnitude) * 1233 >> 12;
    const size_t digits = static_cast<size_t>(estimate) + (magnitude < kPowers[estimate] ? 0 : 1);
    return value < 0 ? digits + 1 : digits;
}

}  // namespace

// Formed in the block itself when it has room for the widest number, "-2147483648".
void TemplateProcessor::WriteNumber(int32_t value) {
    if (room_ >= 11) {
        const size_t length = DecimalLength(value);
        DecimalEndingAt(block_.get() + blockUsed_ + length, value);
        blockUsed_ += length;
        room_ -= length;
        return;
    }
    char digits[12];
    char* const end = digits + sizeof digits;
    const char* const start = DecimalEndingAt(end, value);
    Write(std::string_view(start, static_cast<size_t>(end - start)));
}

void TemplateProcessor::ReportOutputLimit() {
    ReportError("output of more than %lld bytes; does a loop never end?",
                static_cast<long long>(outputLimit_));
}

void TemplateProcessor::FlushBlock() {
    Deliver(std::string_view(block_.get(), blockUsed_));
    deliveredBytes_ += static_cast<int64_t>(blockUsed_);
    blockUsed_ = 0;
    if (!limitReached_) {
        MeasureRoom();
    }
}

void TemplateProcessor::Deliver(std::string_view bytes) {
    if (textOutput_ != nullptr) {
        textOutput_->append(bytes);
    } else {
        output_.Write(bytes);
    }
}

// After a directive, a text that begins with blanks (spaces, tabs, line feeds) and then a carriage
// return loses them, the carriage return and the character after it; a text of blanks only is
// dropped; any other text is written whole.
void TemplateProcessor::WriteTextAfterDirective(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            continue;
        }
        if (c == '\r') {
            Write(i + 2 < text.size() ? std::string_view(text).substr(i + 2) : std::string_view());
        } else {
            Write(text);
        }
        return;
    }
}

// Each node is taken in this loop, without a call of its own: a loop's body is a few short nodes.
int TemplateProcessor::Execute(const TemplateNode* block) {
    for (const TemplateNode* node = block; node != nullptr; node = node->next.get()) {
        switch (node->kind) {
            case NodeKind::Text:
                WriteText(node->text);
                break;
            case NodeKind::Name:
                ExecuteName(*node);
                break;
            case NodeKind::Call:
                ExecuteCall(*node);
                break;
            case NodeKind::For:
                ExecuteFor(*node);
                break;
            case NodeKind::Forall:
                ExecuteForall(*node);
                break;
            case NodeKind::While:
                ExecuteWhile(*node);
                break;
            case NodeKind::If:
                ExecuteIf(*node);
                break;
            case NodeKind::Comment:
                afterDirective_ = true;
                break;
            case NodeKind::Create:
                ExecuteCreate(*node);
                break;
            case NodeKind::Assign:
                ExecuteAssign(*node);
                break;
            case NodeKind::Delete:
                ExecuteDelete(*node);
                break;
            case NodeKind::Error:
                ExecuteError(*node);
                break;
            case NodeKind::Holder:
                break;
            default: {  // Number, Not and the operators: an output of a value
                const int32_t value = Evaluate(*node);
                if (!errorFlag_) {
                    WriteNumber(value);
                }
                break;
            }
        }
        if (errorFlag_) {
            return 0;
        }
    }
    return 1;
}

int TemplateProcessor::ReportNameWithoutValue(const TemplateNode& node, const ParamNode* named) {
    if (named == nullptr) {
        return ReportAtNode(node, "Parameter \"%s\" not found", node.text.c_str());
    }
    return ReportAtNode(node, "Parameter \"%s\" has no value", node.text.c_str());
}

int TemplateProcessor::ExecuteCall(const TemplateNode& node) {
    std::string text;
    if (node.text == "toonehot") {
        text = OneHotText(node);
    } else if (node.text == "tobinary") {
        text = BitStringText(node);
    } else {
        text = std::to_string(Evaluate(node));
    }
    if (errorFlag_) {
        return 0;
    }
    Write(text);
    return 1;
}

bool TemplateProcessor::CountIteration(const TemplateNode& loop) {
    if (++iterations_ <= iterationLimit_) {
        return true;
    }
    return ReportAtNode(loop,
                        "more than %lld loop iterations in one run; does a loop never end?",
                        static_cast<long long>(iterationLimit_));
}

// for v = lower to upper: both bounds included, each evaluated once; v holds the count as text.
int TemplateProcessor::ExecuteFor(const TemplateNode& node) {
    afterDirective_ = true;
    const TemplateNode& h1 = *node.child;
    const TemplateNode& h2 = *h1.next;
    const TemplateNode& h3 = *h2.next;
    const TemplateNode* body = h3.next->child.get();
    if (!RoomForScope(node)) {
        return 0;
    }
    auto holder = std::make_shared<ParamNode>();
    // The variable has no value while the bounds are evaluated: a bound that names it fails.
    holder->child = std::make_unique<ParamNode>(h1.child->text);
    ParamNode& variable = *holder->child;
    PushOwnedScope(holder);
    const int64_t lower = Evaluate(*h2.child);
    if (errorFlag_) {
        return 0;
    }
    const int64_t upper = Evaluate(*h3.child);
    if (errorFlag_) {
        return 0;
    }
    for (int64_t counter = lower; counter <= upper; ++counter) {
        if (!CountIteration(node)) {
            return 0;
        }
        // The value node is kept: a forall over the variable may have left a scope on it.
        if (variable.child == nullptr) {
            variable.child = std::make_unique<ParamNode>();
        }
        // No lookup is noted for the value node: its text is empty or a written number, always.
        SetNumber(*variable.child, static_cast<int32_t>(counter));  // the bounds are 32-bit
        if (!Execute(body)) {
            return 0;
        }
    }
    PopScope();
    afterDirective_ = true;
    return 1;
}

// forall name: the node found and its later siblings of that name, each as a scope in turn.
int TemplateProcessor::ExecuteForall(const TemplateNode& node) {
    afterDirective_ = true;
    const TemplateNode& variable = *node.child;
    std::shared_ptr<ParamNode> keepAlive;  // a created variable survives a delete in the body
    for (ParamNode* each = Lookup(variable.text, &keepAlive); each != nullptr;
         each = each->next.get()) {
        if (each->text != variable.text) {
            continue;
        }
        if (!CountIteration(node) || !RoomForScope(node)) {
            return 0;
        }
        // The scope keeps a created variable alive: the body may delete it and leave this scope
        // behind.
        PushScope(each, keepAlive);
        if (!Execute(variable.next.get())) {
            return 0;
        }
        PopScope();
    }
    afterDirective_ = true;
    return 1;
}

int TemplateProcessor::ExecuteWhile(const TemplateNode& node) {
    const TemplateNode& condition = *node.child->child;
    const TemplateNode* body = node.child->next->child.get();
    while (true) {
        const int32_t value = Evaluate(condition);
        if (errorFlag_) {
            return 0;
        }
        if (value == 0) {
            break;
        }
        if (!CountIteration(node) || !Execute(body)) {
            return 0;
        }
    }
    afterDirective_ = true;
    return 1;
}

// An else-block that is a single If (an elsif arm, or an else holding only an if) is taken in this
// loop rather than by a call, so that a long elsif chain needs no stack per arm.
int TemplateProcessor::ExecuteIf(const TemplateNode& node) {
    const TemplateNode* arm = &node;
    while (arm != nullptr) {
        afterDirective_ = true;
        const TemplateNode& condition = *arm->child;
        const TemplateNode& thenHolder = *condition.next;
        const TemplateNode* elseHolder = thenHolder.next.get();
        const int32_t value = Evaluate(condition);
        if (errorFlag_) {
            return 0;
        }
        const TemplateNode* block = value != 0 ? thenHolder.child.get()
                                   : elseHolder != nullptr ? elseHolder->child.get()
                                                           : nullptr;
        arm = nullptr;
        if (value == 0 && block != nullptr && block->kind == NodeKind::If &&
            block->next == nullptr) {
            arm = block;
        } else if (!Execute(block)) {
            return 0;
        }
    }
    afterDirective_ = true;
    return 1;
}

int TemplateProcessor::ExecuteCreate(const TemplateNode& node) {
    if (!RoomForScope(node)) {
        return 0;
    }
    auto holder = std::make_shared<ParamNode>();
    holder->child = std::make_unique<ParamNode>(node.text);
    holder->child->child = std::make_unique<ParamNode>("0");
    PushOwnedScope(std::move(holder));
    afterDirective_ = true;
    return 1;
}

int TemplateProcessor::ExecuteAssign(const TemplateNode& node) {
    ParamNode* named = Lookup(node);
    if (named == nullptr) {
        return ReportAtNode(node, "Parameter \"%s\" not found", node.text.c_str());
    }
    if (named->child == nullptr) {
        return ReportAtNode(node, "Parameter \"%s\" has no value", node.text.c_str());
    }
    const int32_t value = Evaluate(*node.child);
    if (errorFlag_) {
        return 0;
    }
    scopes_.BeforeTextChange(*named->child);
    SetNumber(*named->child, value);
    afterDirective_ = true;
    return 1;
}

int TemplateProcessor::ExecuteDelete(const TemplateNode& node) {
    if (!RemoveScope(node.text)) {
        return ReportAtNode(node, "Parameter %s does not exist", node.text.c_str());
    }
    afterDirective_ = true;
    return 1;
}

int TemplateProcessor::ExecuteError(const TemplateNode& node) {
    // Formed here rather than through "%s", so that the raw text is kept whole, byte for byte.
    const std::string text = node.child != nullptr ? node.child->text : std::string();
    if (!errorRecorded_) {
        Record(Format("\nError at line %d: ", node.line) + text);
    }
    return 0;
}

}  // namespace kestrova
