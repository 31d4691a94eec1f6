// The C lexer: turns the source into the tokens of the grammar and keeps the bookkeeping the
// front end lives on: line numbers, byte positions of tokens in the file as stored, the text taken
// so far and the last non-standard-character message. The rules are in c_lexer.l.
//
// The source is read whole. A CR LF pair reaches the rules as one LF, as a text-mode read does on
// the system the sources come from; positions count it as the two bytes it is in the file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cfront/condition.h"
#include "cfront/macro_expander.h"

namespace kestrova {

// What the lexer asks the parser: is this name a type name just now? It also tells the parser of
// the directives that matter to it: object-like macros, which may stand for types, and included
// headers, which may define them. These only add to the process-wide tables, hence const.
class TypeNameQuery {
public:
    virtual ~TypeNameQuery() = default;
    virtual bool IsTypeName(std::string_view name) const = 0;
    // The C of the ANSI grammar alone: the words of C99 and the compilers are names, every
    // directive is skipped whole and none is reported.
    virtual bool OriginalDialect() const { return false; }
    // What a word the lexer scans stands for. A dropped word is a macro that expands to
    // qualifiers or to nothing; an identity macro («#define P(x) x», as prototypes of old were
    // wrapped) vanishes with the parentheses of its argument; any other macro is expanded.
    enum class WordKind {
        kIdentifier, kTypeName, kDropped, kStringLiteral, kIdentityMacro, kMacro
    };
    virtual WordKind KindOfWord(std::string_view name) const {
        return IsTypeName(name) ? WordKind::kTypeName : WordKind::kIdentifier;
    }
    virtual void ObjectMacro(std::string_view /*name*/, std::string_view /*body*/) const {}
    // «#undef»; and a function-like macro, which replaces an object-like one of the same name.
    virtual void MacroUndefined(std::string_view /*name*/) const {}
    // A function-like macro's definition is none when its parameter list is not one.
    virtual void FunctionMacro(std::string_view name, const MacroDefinition* /*definition*/,
                               bool /*identity*/) const {
        MacroUndefined(name);
    }
    // The definition of a macro the lexer expands (kMacro).
    virtual std::shared_ptr<const MacroDefinition> MacroToExpand(std::string_view /*name*/) const {
        return nullptr;
    }
    virtual void QuotedInclude(std::string_view /*name*/) const {}
    // A #define begins at this 1-based position of the file (its first blank or its "#").
    virtual void MacroDefinedAt(int /*position*/) const {}
    // The macros defined so far, for the conditional directives: with them, #if, #ifdef, #ifndef,
    // #elif and #else are evaluated as the preprocessor does and only the branch taken is read;
    // without them every branch is read but that of an «#if 0».
    virtual const MacroLookup* Macros() const { return nullptr; }
    // A condition that cannot be evaluated here: every branch of its conditional is read.
    virtual void ConditionNotEvaluated(int /*line*/, std::string_view /*directive*/) const {}
    // The bytes of a quoted file beside the source that an #include in the middle of a
    // declaration or a block names («= {» then «#include "table.h"»): read in place, as the
    // preprocessor does. None when the file cannot be read that way.
    virtual std::optional<std::string> InPlaceText(std::string_view /*name*/) const {
        return std::nullopt;
    }
};

class CLexer : private TokenSupply {
public:
    explicit CLexer(const TypeNameQuery& parser);
    ~CLexer() override;
    CLexer(const CLexer&) = delete;
    CLexer& operator=(const CLexer&) = delete;

    // Takes the whole source; false when the scanner cannot be set up.
    bool SetInput(std::string_view raw);
    // The same for bytes handed over: they stay in raw when taking them fails. Without CR LF pairs
    // to fold they are scanned where they stand, not copied (with kInputSpare bytes of room after
    // them, not even moved). After the scan, ReleaseInput moves them back into raw as they came;
    // what the rules took is their beginning, or a text of its own when a fold made one.
    bool SetOwnInput(std::string&& raw);
    bool HoldsOwnInput() const { return ownInput_ != OwnInput::kNone; }
    bool FoldedOwnInput() const { return ownInput_ == OwnInput::kFolded; }
    void ReleaseInput(std::string& raw);
    // The scanner's end marks.
    static constexpr size_t kInputSpare = 2;
    // The next token code, 0 at end of input (for good).
    int NextToken();

    // Valid until the next token is taken, and while the lexer holds its input.
    std::string_view TokenText() const { return tokenText_; }
    int TokenPosition() const { return tokenPosition_; }
    // For a token that a macro's expansion made: where the outermost invocation begins and its
    // macro (0 and empty for the user's own tokens), and the macro from whose body it comes
    // (empty for the user's bytes, also those of an argument).
    int TokenInvocation() const { return tokenInvocation_; }
    const std::string& TokenInvoked() const { return NameOrEmpty(tokenInvoked_); }
    const std::string& TokenMacro() const { return NameOrEmpty(tokenMacro_); }
    const std::set<int>& SpelledPositions() const { return expander_.SpelledPositions(); }
    void SetExpansionAllowance(size_t tokens) { expander_.SetTokenAllowance(tokens); }
    int Line() const { return line_; }
    // Bytes of the file taken so far.
    int CharacterCount();
    // The last non-standard-character message, or empty.
    std::string Message() const;
    // Characters taken so far from the text as the rules see it (line breaks as single LFs).
    size_t CapturedLength() const { return consumed_; }
    std::string TakeCapturedText() {
        text_.resize(consumed_);
        return std::move(text_);
    }

    // Words the scanner hands on to NextToken, which turns what follows them into one token or
    // none; far above the grammar's codes.
    static constexpr int kAttributeWord = 1000;
    static constexpr int kAsmWord = 1001;
    static constexpr int kTypeofWord = 1002;
    static constexpr int kIdentityMacroWord = 1003;
    // The end of an #include whose file is read in place, before the tokens after it.
    static constexpr int kInPlaceWord = 1004;

    // For the scanner's actions.
    enum Unclosed { kNothingUnclosed, kUnclosedString, kUnclosedCharacter };
    // Whether the next token starts with a quote whose literal never closes. Asked after every
    // token; the scan only moves forward, so a cursor over the few such offsets answers it, and
    // before the next of them the answer is known.
    Unclosed UnclosedAhead() {
        return consumed_ < nextUnclosedOffset_ ? kNothingUnclosed : UnclosedAtCursor();
    }
    // After each rule's match, with the line the scanner has reached.
    void Advance(size_t length, int line) {
        tokenStart_ = consumed_;
        consumed_ += length;
        line_ = line;
    }
    // In line, as every token of the source comes through it.
    int Token(int code, const char* text, size_t length) {
        tokenText_ = std::string_view(text, length);
        tokenMade_ = false;
        tokenPosition_ = FileByteNumber(tokenStart_);
        tokenSpaceBefore_ = tokenStart_ != lastTokenEnd_;
        lastTokenEnd_ = consumed_;
        tokenInvocation_ = 0;
        tokenInvoked_ = nullptr;
        tokenMacro_ = nullptr;
        return code;
    }
    bool ScansMacroBody() const { return macroBody_; }
    void CountMessageLine() { ++messageLine_; }
    void NonStandardCharacter();
    void EndOfInput();
    void BeginDirective();
    void DirectiveText(const char* text, size_t length) { directive_.append(text, length); }
    bool InDirective() const { return inDirective_; }
    // The last line of the directive being ended.
    int DirectiveLine() const {
        return consumed_ > 0 && text_[consumed_ - 1] == '\n' ? line_ - 1 : line_;
    }
    bool OriginalDialect() const { return original_; }
    // Ends the directive being read; true while the lines that follow are skipped.
    bool EndDirective();
    // An #include just ended whose file's tokens come next.
    bool InPlacePending() const { return inPlace_ != nullptr && !inPlaceStarted_; }

private:
    static const std::string& NameOrEmpty(const std::string* name);
    int CompilerWord(int code);
    void NoteHandedOut(int code);
    int FileByteNumber(size_t offset) {
        return folded_.empty() ? static_cast<int>(offset + 1) : FoldedByteNumber(offset);
    }
    int FoldedByteNumber(size_t offset);
    PpToken Current();
    PpToken Held();
    // The token handed out last, with the given code, to be handed out again next.
    void PushBack(int code);
    void Restore(PpToken& token);
    // The next token with the macros expanded and the words classified.
    int Lex();
    // The grammar's code of a word of that kind, 0 for one that is dropped.
    static int WordCode(TypeNameQuery::WordKind kind);
    int LexExpanded();
    // The scanner's next token, or that of a file included in place; words unclassified.
    int LexSource();
    int LexInPlace();
    bool NextSourceToken(PpToken& token) override;
    std::shared_ptr<const MacroDefinition> ExpandableMacro(std::string_view word) override;
    std::vector<PpToken> Tokenize(std::string_view text, TokenTexts& texts) override;
    bool IncludeInPlace(std::string_view name);
    int IdentityMacro();
    bool StartScan();
    void FindUnclosedQuotes();
    Unclosed UnclosedAtCursor();
    void MarkUnclosed(size_t quote, Unclosed kind);
    bool SkipParenthesised();
    bool SkipToClose();
    bool SkipsFrom(std::string_view keyword, std::string_view rest);
    // With the macros known: the conditional directives evaluated; true while skipping.
    bool Conditional(std::string_view keyword, std::string_view rest);
    bool Reading() const { return conditionals_.empty() || conditionals_.back().active; }
    bool Evaluate(std::string_view keyword, std::string_view rest, bool& unknown) const;
    const TypeNameQuery& parser_;
    void* scanner_ = nullptr;
    std::string text_;               // the source with CR LF pairs folded into LF
    enum class OwnInput { kNone, kFolded, kScanned };
    OwnInput ownInput_ = OwnInput::kNone;
    std::string unfolded_;           // bytes handed over that had pairs to fold
    bool endMarked_ = false;         // text_ ends with the scanner's end marks
    std::vector<size_t> folded_;     // offsets in text_ of the LFs that stand for CR LF
    size_t foldedBefore_ = 0;        // how many of them lie before the last offset asked for
    // The offsets at which a token opens a literal that never closes, in increasing order.
    struct UnclosedStart {
        size_t offset;
        Unclosed kind;
    };
    std::vector<UnclosedStart> unclosed_;
    size_t nextUnclosed_ = 0;
    size_t nextUnclosedOffset_ = SIZE_MAX;  // that of unclosed_[nextUnclosed_], the most if none
    size_t consumed_ = 0;
    int line_ = 1;
    MacroExpander expander_{*this};
    bool macroBody_ = false;           // the input is a macro's body, scanned for its tokens
    int openParentheses_ = 0;
    std::vector<int> droppedCloses_;   // the nesting levels whose ")" closes an identity macro
    size_t tokenStart_ = 0;
    // A token of the text scanned is read where it stands, one of a macro where its expander or
    // its body keeps it; that of a file read in place is copied into ownText_, and kept in
    // keptTexts_ once it goes into the expander.
    std::string_view tokenText_;
    bool tokenMade_ = false;  // the expander keeps the text, which «#» or «##» made
    std::string ownText_;
    TokenTexts keptTexts_;
    int tokenPosition_ = 0;
    bool tokenSpaceBefore_ = false;
    size_t lastTokenEnd_ = 0;
    int tokenInvocation_ = 0;
    const std::string* tokenInvoked_ = nullptr;
    const std::string* tokenMacro_ = nullptr;
    int messageLine_ = 1;
    int nonStandardLine_ = 0;  // of the last non-standard character; 0 before any
    const bool trace_;
    std::string directive_;       // the directive being read, without its comments
    size_t directiveStart_ = 0;   // the offset in text_ at which it begins
    bool inDirective_ = false;
    bool original_ = false;
    bool skipping_ = false;       // inside an «#if 0»
    int skipDepth_ = 0;           // conditionals opened inside the skipped part
    // The open conditionals, when they are evaluated.
    struct OpenConditional {
        bool enclosingRead;  // the lines around the conditional are read
        bool active;         // the lines of the branch at hand are read
        bool taken;          // a branch has been read
        bool unknown;        // a condition could not be evaluated: every branch is read
    };
    std::vector<OpenConditional> conditionals_;
    // A file included in place: its lexer, and where its #include stands.
    std::unique_ptr<TypeNameQuery> inPlaceQuery_;
    std::unique_ptr<CLexer> inPlace_;
    bool inPlaceStarted_ = false;
    int inPlacePosition_ = 0;
    int inPlaceLine_ = 0;
    int inPlaceDepth_ = 0;     // of this lexer, itself reading a file in place
    int lastCode_ = 0;         // the last token handed out
    int braceDepth_ = 0;
};

}  // namespace kestrova
