// TemplateProcessor: reads a template, builds its syntax tree and executes it against a parameter
// tree into an output file. One object serves many runs; the delimiters and the
// after-directive flag persist from run to run, everything else is reset by each run.
//
// The work is spread over files by stage: scanner.cpp, parser.cpp and
// expression_parser.cpp (syntax tree), scope.cpp, evaluator.cpp and builtins.cpp (values),
// interpreter.cpp and dump.cpp (output), template_processor.cpp (Run, errors).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/output_file.h"
#include "template/param_node.h"
#include "template/scope_stack.h"
#include "template/template_node.h"

namespace kestrova {

enum class TokenKind {
    Open,
    Close,
    Text,
    Name,
    Number,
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
    LeftParen,
    RightParen,
    And,
    Or,
    Not,
    Backslash,
    Comma,
    Invalid,
};

class TemplateProcessor {
public:
    TemplateProcessor();
    TemplateProcessor(const TemplateProcessor&) = delete;
    TemplateProcessor& operator=(const TemplateProcessor&) = delete;

    // The text must not be empty (an empty delimiter is refused and the old one kept).
    void SetOpenDelimiter(const std::string& text);
    void SetCloseDelimiter(const std::string& text);
    const std::string& OpenDelimiter() const { return open_; }
    const std::string& CloseDelimiter() const { return close_; }

    // Expands the template into the output file; 1 on success, 0 with ErrorText() saying why.
    // The tree (its first top-level node, or none) belongs to the caller; assign changes it.
    int Run(const std::string& outputPath, const std::string& templatePath, ParamNode* tree);
    // The same into a text in memory, for a caller that writes the file itself.
    int Expand(const std::string& templatePath, ParamNode* tree, std::string& output);

    // The first error of the last run: "\nError: ..." or "\nError at line N: ...", or empty.
    const std::string& ErrorText() const { return errorText_; }

    // Parses a template held in memory, with the current delimiters, into tree; 1 on success.
    // For tools and tests; Run does the same with the template file.
    int Parse(const std::string& templateText, std::unique_ptr<TemplateNode>& tree);

    // Loops of one run may make at most this many iterations together; a run that goes beyond
    // fails. Keeps a while loop that never ends from hanging the program.
    void SetIterationLimit(int64_t limit) { iterationLimit_ = limit; }
    static constexpr int64_t kDefaultIterationLimit = 10'000'000;
    // A run that would write more bytes than this fails; 0 (the default) means no limit.
    void SetOutputLimit(int64_t bytes) { outputLimit_ = bytes; }

    // Deepest nesting of directives and parentheses, tallest expression, widest text of
    // toonehot and tobinary. Beyond them the parse or the call fails with a message.
    static constexpr int kMaxNesting = 256;
    static constexpr int kMaxExpressionHeight = 1000;
    static constexpr int kMaxBitWidth = 65536;
    // Scopes open at once. A create in a loop body without a delete leaves a scope behind per
    // iteration (the loop's end removes only the innermost); beyond this many the run fails
    // rather than grow without bound.
    static constexpr int kMaxScopes = 100'000;

private:
    struct Token {
        TokenKind kind = TokenKind::Invalid;
        std::string text;
    };
    enum class IfBlockEnd { EndIf, Else, Elsif, Failed };
    // Counts one level of directive or parenthesis nesting for as long as it lives.
    class NestingLevel {
    public:
        explicit NestingLevel(int& nesting) : nesting_(nesting) { ++nesting_; }
        ~NestingLevel() { --nesting_; }
        NestingLevel(const NestingLevel&) = delete;
        NestingLevel& operator=(const NestingLevel&) = delete;

    private:
        int& nesting_;
    };

    // --- run and errors (template_processor.cpp) ---
    void ResetErrors();
    void StartScanner(std::string input);
    int ParseTemplate(std::unique_ptr<TemplateNode>& tree);
    int ExecuteTemplate(const std::string& templatePath, std::string templateText, ParamNode* tree);
    // The template's syntax tree (none for an empty template), parsed now or kept from an earlier
    // run; false after a parse error, which is then reported.
    bool KeptOrParsed(const std::string& templatePath, std::string templateText,
                      const TemplateNode*& syntax);
    int ReportError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int ReportAtLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int ReportAtNode(const TemplateNode& node, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    void Record(std::string text);

    // --- scanner (scanner.cpp) ---
    void ReadChar();
    bool DelimiterAt(const std::string& delimiter) const;
    bool MatchOpen();
    bool MatchClose();
    void ScanText();
    bool ScanRaw();
    void NextToken();
    void ScanWord(TokenKind kind, bool (*belongs)(unsigned char));
    void ScanOperator(unsigned char c);
    std::unique_ptr<TemplateNode> NewNode(NodeKind kind);

    // --- directives (parser.cpp) ---
    int ParseBlock(NodeSlot& slot, const char* endKeyword);
    IfBlockEnd ParseIfBlock(NodeSlot& slot);
    int ParseDirective(NodeSlot& slot);
    NodeSlot* AppendText(NodeSlot& slot);
    NodeSlot* AppendDirective(NodeSlot& slot);
    int ParseValueOutput(NodeSlot& slot);
    int ParseIf(NodeSlot& slot);
    int ParseForall(NodeSlot& slot);
    int ParseFor(NodeSlot& slot);
    int ParseWhile(NodeSlot& slot);
    int ParseRaw(NodeSlot& slot, NodeKind kind, const char* keyword);
    int ParseAssign(NodeSlot& slot);
    int ParseNamed(NodeSlot& slot, NodeKind kind, const char* keyword);
    bool EnterNesting();

    // --- expressions (expression_parser.cpp); height is the built subtree's height ---
    int ParseExpression(NodeSlot& slot, int& height);
    int ParseOr(NodeSlot& slot, int& height);
    int ParseAnd(NodeSlot& slot, int& height);
    int ParseNot(NodeSlot& slot, int& height);
    int ParseComparison(NodeSlot& slot, int& height);
    int ParseSum(NodeSlot& slot, int& height);
    int ParseProduct(NodeSlot& slot, int& height);
    int ParseFactor(NodeSlot& slot, int& height);
    int ParseCall(NodeSlot& slot, int& height);
    int JoinOperands(NodeSlot& slot, NodeKind kind, NodeSlot right, int& height,
                     int rightHeight);

    // --- scopes (scope.cpp) ---
    bool RoomForScope(const TemplateNode& at);  // false, reported at the node, when all are used
    // owner keeps the node alive when the run made it or what holds it.
    void PushScope(ParamNode* node, std::shared_ptr<ParamNode> owner);
    void PushOwnedScope(std::shared_ptr<ParamNode> holder);
    void PopScope();
    bool RemoveScope(const std::string& name);
    // The named value's node, or none. owner, when given, receives what keeps the node alive
    // when the run made it (a variable of create or for), so that a delete cannot free it.
    ParamNode* Lookup(const std::string& name, std::shared_ptr<ParamNode>* owner = nullptr) const;
    // The node's text looked up, through what the node noted of its last lookup.
    ParamNode* Lookup(const TemplateNode& named) const {
        return scopes_.Find(named.text, named.lookup);
    }

    // --- expressions at run time (evaluator.cpp) and the built-ins (builtins.cpp) ---
    int32_t ValueOf(const ParamNode* value, const TemplateNode& at);
    int32_t Evaluate(const TemplateNode& node) { return node.evaluate(*this, node); }
    int32_t EvaluateName(const TemplateNode& node);
    static EvaluateFunction EvaluatorOf(NodeKind kind);
    static int32_t EvaluateNameNode(TemplateProcessor& processor, const TemplateNode& node);
    static int32_t EvaluateNumber(TemplateProcessor& processor, const TemplateNode& node);
    static int32_t EvaluateNot(TemplateProcessor& processor, const TemplateNode& node);
    static int32_t EvaluateAnd(TemplateProcessor& processor, const TemplateNode& node);
    static int32_t EvaluateOr(TemplateProcessor& processor, const TemplateNode& node);
    static int32_t EvaluateCallNode(TemplateProcessor& processor, const TemplateNode& node);
    static int32_t EvaluateUnknown(TemplateProcessor& processor, const TemplateNode& node);
    static int32_t ReportDivisionByZero(TemplateProcessor& processor, const TemplateNode& node);
    template <NodeKind kind>
    static int32_t EvaluateBinary(TemplateProcessor& processor, const TemplateNode& node);
    // Most operands are a number, or a name whose noted lookup holds a number (a loop's count, an
    // assigned value): taken here, in line, without a call.
    int32_t Operand(const TemplateNode& node) {
        if (node.kind == NodeKind::Number) {
            return node.number;
        }
        if (node.kind == NodeKind::Name) {
            const ParamNode* named = scopes_.Noted(node.lookup);
            if (named != nullptr && named->child != nullptr && named->child->number.has_value()) {
                return *named->child->number;
            }
            return EvaluateName(node);
        }
        return node.evaluate(*this, node);
    }
    int32_t EvaluateCall(const TemplateNode& call);
    int32_t CallSize(const TemplateNode& call);
    int32_t CallRandom(const TemplateNode& call);
    int32_t CallStrcmp(const TemplateNode& call);
    bool ArgumentText(const TemplateNode& argument, const TemplateNode& call, std::string& text);
    bool TextArguments(const TemplateNode& call, int32_t& value, int32_t& width);
    std::string OneHotText(const TemplateNode& call);
    std::string BitStringText(const TemplateNode& call);

    // --- execution (interpreter.cpp) ---
    int Execute(const TemplateNode* block);
    // Outside a directive's trail the text goes out whole; after one, the whitespace rule applies.
    void WriteText(const std::string& text) {
        if (afterDirective_) {
            WriteTextAfterDirective(text);
        } else {
            Write(text);
        }
    }
    void WriteTextAfterDirective(const std::string& text);
    // Most pieces are short and fit the room left: copied here, in line.
    void Write(std::string_view bytes) {
        const size_t size = bytes.size();
        if (size - 1 < room_) {  // neither empty nor too large
            CopyBytes(block_.get() + blockUsed_, bytes.data(), size);
            blockUsed_ += size;
            room_ -= size;
            return;
        }
        WriteAnyPiece(bytes);
    }
    // A piece of up to 16 bytes is two overlapping loads and stores rather than a library call:
    // std::memcpy here made the 1 M-row loop 11 % slower.
    static void CopyBytes(char* to, const char* from, size_t size) {
        if (size > 16) {
            std::memcpy(to, from, size);
        } else if (size >= 8) {
            CopyEnds<uint64_t>(to, from, size);
        } else if (size >= 4) {
            CopyEnds<uint32_t>(to, from, size);
        } else {
            to[0] = from[0];
            to[size / 2] = from[size / 2];
            to[size - 1] = from[size - 1];
        }
    }
    template <typename Word>
    static void CopyEnds(char* to, const char* from, size_t size) {
        Word first;
        Word last;
        std::memcpy(&first, from, sizeof(Word));
        std::memcpy(&last, from + size - sizeof(Word), sizeof(Word));
        std::memcpy(to, &first, sizeof(Word));
        std::memcpy(to + size - sizeof(Word), &last, sizeof(Word));
    }
    void WriteAnyPiece(std::string_view bytes);
    void WriteNumber(int32_t value);
    void FlushBlock();
    void StartOutput();
    void MeasureRoom();
    void ReportOutputLimit();
    void Deliver(std::string_view bytes);
    // A name's value, written as text: no number conversion.
    int ExecuteName(const TemplateNode& node) {
        const ParamNode* named = Lookup(node);
        if (named == nullptr || named->child == nullptr) {
            return ReportNameWithoutValue(node, named);
        }
        Write(named->child->text);
        afterDirective_ = false;
        return 1;
    }
    int ReportNameWithoutValue(const TemplateNode& node, const ParamNode* named);
    int ExecuteCall(const TemplateNode& node);
    int ExecuteFor(const TemplateNode& node);
    int ExecuteForall(const TemplateNode& node);
    int ExecuteWhile(const TemplateNode& node);
    int ExecuteIf(const TemplateNode& node);
    int ExecuteCreate(const TemplateNode& node);
    int ExecuteAssign(const TemplateNode& node);
    int ExecuteDelete(const TemplateNode& node);
    int ExecuteError(const TemplateNode& node);
    bool CountIteration(const TemplateNode& loop);

    // Delimiters (persist between runs).
    std::string open_ = "{";
    std::string close_ = "}";

    // Scanner state: the template held in memory, read one byte at a time.
    std::string input_;
    size_t position_ = 0;  // index of the current character while not at end of input
    unsigned char current_ = 0;
    bool endOfInput_ = false;
    bool tokenRead_ = false;  // the last NextToken produced a token (false at end of input)
    int32_t line_ = 1;
    Token token_;
    int nesting_ = 0;

    // Errors of the current run.
    bool errorFlag_ = false;
    bool errorRecorded_ = false;
    std::string errorText_;

    struct ParsedTemplate {
        bool parsed = false;
        std::string text;
        std::string open;
        std::string close;
        std::unique_ptr<TemplateNode> syntax;
    };
    std::unordered_map<std::string, ParsedTemplate> parsed_;  // by the template's path

    // Execution state.
    OutputFile output_;
    std::string* textOutput_ = nullptr;  // while Expand runs: where the output goes instead
    // Output waits here, and goes on in blocks: a directive's piece is often a few bytes.
    static constexpr size_t kOutputBlock = 16 * 1024;
    std::unique_ptr<char[]> block_ = std::make_unique<char[]>(kOutputBlock);
    size_t blockUsed_ = 0;
    // What the block can take before it is full or the output limit is reached.
    size_t room_ = 0;
    ParamNode* tree_ = nullptr;
    ScopeStack scopes_;
    bool afterDirective_ = false;  // persists between runs
    int64_t iterationLimit_ = kDefaultIterationLimit;
    int64_t iterations_ = 0;
    int64_t outputLimit_ = 0;
    int64_t deliveredBytes_ = 0;  // the run's output before the block's
    bool limitReached_ = false;
    std::mt19937 random_;
};

}  // namespace kestrova
