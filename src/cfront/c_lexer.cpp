#include "cfront/c_lexer.h"

#include <algorithm>
#include <cstring>

#include "c_grammar.hpp"
#include "c_lexer_scan.h"
#include "cfront/cfront.h"
#include "core/format.h"
#include "core/trace.h"

// In the scanner's own file, where its internals are known.
void cfront_yy_not_at_line_start(void* scanner);
void cfront_yy_restore_held_byte(void* scanner);

namespace kestrova {

namespace {

// Folds each CR LF pair into one LF and notes where, so that positions can count it as 2.
void FoldLineBreaks(std::string_view raw, std::string& text, std::vector<size_t>& folded) {
    text.reserve(raw.size() + 2);
    size_t start = 0;
    for (size_t cr = raw.find('\r'); cr != std::string_view::npos; cr = raw.find('\r', cr + 1)) {
        if (cr + 1 < raw.size() && raw[cr + 1] == '\n') {
            text.append(raw.substr(start, cr - start));
            folded.push_back(text.size());
            start = cr + 1;
        }
    }
    text.append(raw.substr(start));
}

}  // namespace

CLexer::CLexer(const TypeNameQuery& parser) : parser_(parser), trace_(TraceEnabled()) {}

CLexer::~CLexer() {
    if (scanner_ != nullptr) {
        cfront_yylex_destroy(scanner_);
    }
}

bool CLexer::SetInput(std::string_view raw) {
    FoldLineBreaks(raw, text_, folded_);
    return StartScan();
}

bool CLexer::SetOwnInput(std::string&& raw) {
    if (raw.find("\r\n") != std::string::npos) {
        FoldLineBreaks(raw, text_, folded_);
        unfolded_ = std::move(raw);
        ownInput_ = OwnInput::kFolded;
    } else {
        if (raw.capacity() >= raw.size() + kInputSpare) {
            text_ = std::move(raw);
        } else {
            text_.reserve(raw.size() + kInputSpare);  // exactly: an append would double the buffer
            text_ = raw;
            std::string().swap(raw);
        }
        ownInput_ = OwnInput::kScanned;
    }
    return StartScan();
}

void CLexer::ReleaseInput(std::string& raw) {
    if (ownInput_ == OwnInput::kFolded) {
        raw = std::move(unfolded_);
    } else if (ownInput_ == OwnInput::kScanned) {
        if (endMarked_) {
            // Between tokens the scanner keeps the byte after the last one aside, a NUL in its
            // place.
            cfront_yy_restore_held_byte(scanner_);
            text_.resize(text_.size() - kInputSpare);
            endMarked_ = false;
        }
        raw = std::move(text_);
    }
    ownInput_ = OwnInput::kNone;
}

bool CLexer::StartScan() {
    original_ = parser_.OriginalDialect();
    FindUnclosedQuotes();
    if (cfront_yylex_init_extra(this, &scanner_) != 0) {
        scanner_ = nullptr;
        return false;
    }
    // The scanner works in the text itself, which it must find ended by two NULs; it sets a NUL
    // after each token it returns, so only the text taken so far is handed on. A UTF-8 byte order
    // mark, as editors on Windows write one, is taken before the first line starts.
    consumed_ = HasByteOrderMark(text_) ? kByteOrderMark.size() : 0;
    text_.append(kInputSpare, '\0');
    endMarked_ = true;
    if (cfront_yy_scan_buffer(text_.data() + consumed_, text_.size() - consumed_, scanner_) ==
        nullptr) {
        return false;
    }
    cfront_yyset_lineno(1, scanner_);
    return true;
}

// A literal's body is a run of escapes (a backslash and any character but a line break) and other
// characters but the backslash and its quote; it closes at the first quote of its kind in that
// run. Whether a run from each offset reaches such a quote is found from the end backwards,
// keeping only the answers for the next two offsets: a run of other characters passes on the
// answer of the offset after it, so only the quotes and backslashes are visited, each found by
// memrchr from the last one of its kind (the library's search is many times faster than a loop
// over the bytes in between, which are nearly all of a source).
void CLexer::FindUnclosedQuotes() {
    const char* const text = text_.data();
    const size_t size = text_.size();
    unclosed_.clear();
    constexpr char kSpecial[] = {'\\', '"', '\''};
    // One past the last byte of the kind before the given offset; 0 when there is none.
    const auto lastBefore = [text](char kind, size_t offset) -> size_t {
        const void* found = memrchr(text, kind, offset);
        return found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - text) + 1
                                : 0;
    };
    size_t after[3];  // of each kind, before the offsets visited so far
    for (int kind = 0; kind < 3; ++kind) {
        after[kind] = lastBefore(kSpecial[kind], size);
    }
    bool stringFrom1 = false, stringFrom2 = false;  // a string run from i + 1, i + 2 closes
    bool charFrom1 = false, charFrom2 = false;      // the same for a character constant
    size_t end = size;                              // the offset visited last
    for (;;) {
        const int kind =
            after[0] >= after[1] ? (after[0] >= after[2] ? 0 : 2) : (after[1] >= after[2] ? 1 : 2);
        if (after[kind] == 0) {
            break;
        }
        const size_t i = after[kind] - 1;
        after[kind] = lastBefore(kSpecial[kind], i);
        if (i + 1 < end) {  // other characters between i and the offset visited last
            stringFrom2 = stringFrom1;
            charFrom2 = charFrom1;
        }
        end = i;
        const char c = text[i];
        bool stringFrom0 = c == '"' || stringFrom1;
        bool charFrom0 = c == '\'' || charFrom1;
        if (c == '\\') {
            const bool escape = i + 1 < size && text[i + 1] != '\n';
            stringFrom0 = escape && stringFrom2;
            charFrom0 = escape && charFrom2;
        } else if (c == '"' && !stringFrom1) {
            MarkUnclosed(i, kUnclosedString);
        } else if (c == '\'' && (i + 1 == size || text[i + 1] == '\'' || !charFrom1)) {
            // A character constant holds at least one character.
            MarkUnclosed(i, kUnclosedCharacter);
        }
        stringFrom2 = stringFrom1;
        stringFrom1 = stringFrom0;
        charFrom2 = charFrom1;
        charFrom1 = charFrom0;
    }
    std::reverse(unclosed_.begin(), unclosed_.end());
    nextUnclosed_ = 0;
    nextUnclosedOffset_ = unclosed_.empty() ? SIZE_MAX : unclosed_.front().offset;
}

CLexer::Unclosed CLexer::UnclosedAtCursor() {
    while (nextUnclosed_ < unclosed_.size() && unclosed_[nextUnclosed_].offset < consumed_) {
        ++nextUnclosed_;
    }
    if (nextUnclosed_ == unclosed_.size()) {
        nextUnclosedOffset_ = SIZE_MAX;
        return kNothingUnclosed;
    }
    nextUnclosedOffset_ = unclosed_[nextUnclosed_].offset;
    return nextUnclosedOffset_ == consumed_ ? unclosed_[nextUnclosed_].kind : kNothingUnclosed;
}

// Called from the end backwards. A wide or UTF prefix belongs to its literal's quote, so a token
// that starts with it opens the unclosed literal too.
void CLexer::MarkUnclosed(size_t quote, Unclosed kind) {
    unclosed_.push_back({quote, kind});
    if (quote >= 1 &&
        (text_[quote - 1] == 'L' || text_[quote - 1] == 'U' || text_[quote - 1] == 'u')) {
        unclosed_.push_back({quote - 1, kind});
    }
    if (quote >= 2 && kind == kUnclosedString && text_.compare(quote - 2, 2, "u8") == 0) {
        unclosed_.push_back({quote - 2, kind});
    }
}

// The words NextToken hands to CompilerWord are numbered in a row.
static_assert(CLexer::kAsmWord > CLexer::kAttributeWord && CLexer::kTypeofWord > CLexer::kAsmWord &&
              CLexer::kIdentityMacroWord == CLexer::kAttributeWord + 3);

int CLexer::NextToken() {
    for (;;) {
        const int code = Lex();
        if (code == '(') {
            ++openParentheses_;
        } else if (code == ')') {
            const bool closesMacro =
                !droppedCloses_.empty() && droppedCloses_.back() == openParentheses_;
            --openParentheses_;
            if (closesMacro) {
                droppedCloses_.pop_back();
                continue;
            }
        } else if (code >= kAttributeWord && code <= kIdentityMacroWord) {
            if (const int word = CompilerWord(code)) {
                return word;
            }
            continue;
        }
        NoteHandedOut(code);
        return code;
    }
}

// «__attribute__((...))» vanishes; «asm volatile (...)» becomes one opaque token and
// «typeof (...)» a type name, so that the grammar need not know what compilers put in them.
// The token to hand out for the word, 0 for none.
int CLexer::CompilerWord(int code) {
    if (code == kAttributeWord) {
        SkipParenthesised();
        return 0;
    }
    if (code == kIdentityMacroWord) {
        return IdentityMacro();
    }
    PpToken word = Held();
    if (code == kTypeofWord) {
        if (!SkipParenthesised()) {
            return 0;
        }
        Restore(word);
        return TYPE_NAME;
    }
    int next = Lex();
    while (next == VOLATILE || next == GOTO || next == kAsmWord) {
        next = Lex();
    }
    if (next == '(') {
        SkipToClose();
    } else {
        PushBack(next);
    }
    Restore(word);
    return ASM_TEXT;
}

PpToken CLexer::Current() {
    PpToken token;
    token.text = !ownText_.empty() && tokenText_.data() == ownText_.data()
                     ? keptTexts_.Keep(tokenText_)
                     : tokenText_;
    token.made = tokenMade_;
    token.position = tokenPosition_;
    token.line = line_;
    token.space_before = tokenSpaceBefore_;
    token.invocation = tokenInvocation_;
    token.invoked = tokenInvoked_;
    token.body_of = tokenMacro_;
    return token;
}

// The token just handed out, to be restored after more are taken: the expander lets go of the
// text of one that «#» or «##» made as soon as none of them waits to be read, so such a text is
// kept here. Any other stays where it is while the lexer does.
PpToken CLexer::Held() {
    PpToken token = Current();
    if (token.made) {
        token.text = keptTexts_.Keep(token.text);
        token.made = false;
    }
    return token;
}

void CLexer::PushBack(int code) {
    PpToken token = Current();
    token.code = code;
    expander_.PushBack(std::move(token));
}

void CLexer::Restore(PpToken& token) {
    tokenText_ = token.text;
    tokenMade_ = token.made;
    tokenPosition_ = token.position;
    line_ = token.line;
    tokenSpaceBefore_ = token.space_before;
    tokenInvocation_ = token.invocation;
    tokenInvoked_ = token.invoked;
    tokenMacro_ = token.body_of;
}

// Where the tokens handed out stand, for an #include read in place.
void CLexer::NoteHandedOut(int code) {
    braceDepth_ += code == '{' ? 1 : code == '}' && braceDepth_ > 0 ? -1 : 0;
    lastCode_ = code;
}

const std::string& CLexer::NameOrEmpty(const std::string* name) {
    static const std::string kNone;
    return name != nullptr ? *name : kNone;
}

// Most tokens come straight from the scanner; a macro's name, and whatever is pending, go
// through the expander.
int CLexer::Lex() {
    for (;;) {
        if (expander_.Idle()) {
            const int code = LexSource();
            if (code != kWordToken) {
                return code;
            }
            const TypeNameQuery::WordKind kind = parser_.KindOfWord(tokenText_);
            if (kind != TypeNameQuery::WordKind::kMacro) {
                if (const int word = WordCode(kind)) {
                    return word;
                }
                continue;
            }
            PushBack(kWordToken);
        }
        if (const int code = LexExpanded(); code >= 0) {
            return code;
        }
    }
}

// Apart from Lex, whose every call would otherwise set up the room of a token: the expander's
// next token, 0 at the end of input, -1 for one that is not handed out.
int CLexer::LexExpanded() {
    PpToken token;
    if (!expander_.Next(token)) {
        EndOfInput();
        return 0;
    }
    int code = token.code;
    Restore(token);
    if (code == kWordToken) {
        code = WordCode(parser_.KindOfWord(tokenText_));
    }
    return code != 0 && code != kHashToken && code != kHashHashToken ? code : -1;
}

// What the parser takes a word for just now: a macro left unexpanded here (one inside its own
// expansion, a function-like one without arguments) is a name.
int CLexer::WordCode(TypeNameQuery::WordKind kind) {
    switch (kind) {
    case TypeNameQuery::WordKind::kDropped:
        return 0;
    case TypeNameQuery::WordKind::kTypeName:
        return TYPE_NAME;
    case TypeNameQuery::WordKind::kStringLiteral:
        return STRING_LITERAL;
    case TypeNameQuery::WordKind::kIdentityMacro:
        return kIdentityMacroWord;
    case TypeNameQuery::WordKind::kIdentifier:
    case TypeNameQuery::WordKind::kMacro:
        break;
    }
    return IDENTIFIER;
}

int CLexer::LexSource() {
    for (;;) {
        if (inPlace_ != nullptr) {
            if (const int code = LexInPlace()) {
                return code;
            }
        }
        const int code = cfront_yylex(scanner_);
        if (code != kInPlaceWord) {
            return code;
        }
    }
}

// The next token of the file read in place, 0 once it has ended (and it is let go).
int CLexer::LexInPlace() {
    inPlaceStarted_ = true;
    const int code = inPlace_->LexSource();
    if (code == 0) {
        inPlace_.reset();
        inPlaceQuery_.reset();
        return 0;
    }
    inPlace_->NoteHandedOut(code);
    ownText_ = inPlace_->TokenText();
    tokenText_ = ownText_;
    tokenMade_ = false;
    tokenPosition_ = inPlacePosition_;
    tokenSpaceBefore_ = inPlace_->tokenSpaceBefore_;
    tokenInvocation_ = 0;
    tokenInvoked_ = nullptr;
    tokenMacro_ = nullptr;
    line_ = inPlaceLine_;
    return code;
}

bool CLexer::NextSourceToken(PpToken& token) {
    const int code = LexSource();
    if (code == 0) {
        return false;
    }
    token = Current();
    token.code = code;
    return true;
}

std::shared_ptr<const MacroDefinition> CLexer::ExpandableMacro(std::string_view word) {
    return parser_.MacroToExpand(word);
}

namespace {

// A macro's body has no directives and names no types: its words are classified where the
// expansion is handed out.
class BodyQuery : public TypeNameQuery {
public:
    bool IsTypeName(std::string_view) const override { return false; }
};

}  // namespace

std::vector<PpToken> CLexer::Tokenize(std::string_view text, TokenTexts& texts) {
    static const BodyQuery query;
    CLexer body(query);
    body.macroBody_ = true;
    std::vector<PpToken> tokens;
    if (!body.SetInput(text)) {
        return tokens;
    }
    cfront_yy_not_at_line_start(body.scanner_);
    PpToken token;
    while (body.NextSourceToken(token)) {
        token.text = texts.Keep(token.text);  // out of the scanner's copy, which goes
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// With an identity macro's name just scanned: its "(" and the ")" that matches it vanish, and 0
// tells the caller to go on. Without a parenthesis after it, the name is an identifier.
int CLexer::IdentityMacro() {
    PpToken word = Held();
    const int next = Lex();
    if (next == '(') {
        droppedCloses_.push_back(++openParentheses_);
        return 0;
    }
    PushBack(next);
    Restore(word);
    return IDENTIFIER;
}

// Called with a word just scanned: scans through the ")" that closes the parenthesis after it.
// Where no parenthesis follows, the token there is handed out next, and the answer is false.
bool CLexer::SkipParenthesised() {
    const int code = Lex();
    if (code != '(') {
        PushBack(code);
        return false;
    }
    SkipToClose();
    return true;
}

// After a "(": scans through the ")" that closes it; false at end of input.
bool CLexer::SkipToClose() {
    for (int depth = 1; depth > 0;) {
        const int code = Lex();
        if (code == 0) {
            return false;
        }
        depth += code == '(' ? 1 : code == ')' ? -1 : 0;
    }
    return true;
}

int CLexer::CharacterCount() { return FileByteNumber(consumed_) - 1; }

// Only the line is kept: a source may hold a great many such characters.
void CLexer::NonStandardCharacter() {
    if (trace_) {
        Trace("Found non-standard character\n");
    }
    nonStandardLine_ = messageLine_;
}

std::string CLexer::Message() const {
    return nonStandardLine_ == 0
               ? std::string()
               : Format("Found non-standard character at line %d\n", nonStandardLine_);
}

void CLexer::EndOfInput() {
    tokenText_ = {};
    tokenMade_ = false;
}

void CLexer::BeginDirective() {
    directive_.clear();
    directiveStart_ = tokenStart_;
    inDirective_ = true;
}

namespace {

bool IsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$';
}

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\v\f");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\v\f") + 1 - first);
}

// Splits off the leading word of the text.
std::string_view TakeWord(std::string_view& text) {
    text = Trimmed(text);
    size_t end = 0;
    while (end < text.size() && IsWordCharacter(text[end])) {
        ++end;
    }
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

// After a function-like macro's "(": one parameter, and a body that is that parameter alone.
bool IsIdentityMacro(std::string_view rest) {
    const std::string_view parameter = TakeWord(rest);
    rest = Trimmed(rest);
    return !parameter.empty() && !rest.empty() && rest.front() == ')' &&
           Trimmed(rest.substr(1)) == parameter;
}

bool IsConditionalKeyword(std::string_view keyword) {
    return keyword == "if" || keyword == "ifdef" || keyword == "ifndef" || keyword == "elif" ||
           keyword == "else" || keyword == "endif";
}

bool IsFalse(std::string_view condition) {
    condition = Trimmed(condition);
    return condition == "0" || condition == "(0)";
}

}  // namespace

bool CLexer::EndDirective() {
    if (!inDirective_) {
        return parser_.Macros() != nullptr ? !Reading() : skipping_;
    }
    inDirective_ = false;
    if (original_) {
        return false;
    }
    std::string_view rest = directive_;
    const std::string_view keyword = TakeWord(rest);
    if (parser_.Macros() != nullptr) {
        if (IsConditionalKeyword(keyword)) {
            return Conditional(keyword, rest);
        }
        if (!Reading()) {
            return true;
        }
    } else if (skipping_ || keyword == "if") {
        return SkipsFrom(keyword, rest);
    }
    if (keyword == "define") {
        parser_.MacroDefinedAt(FileByteNumber(directiveStart_));
        const std::string_view name = TakeWord(rest);
        // A function-like macro has its parenthesis right after the name.
        const bool functionLike = !rest.empty() && rest.front() == '(';
        if (!name.empty() && !functionLike) {
            parser_.ObjectMacro(name, Trimmed(rest));
        } else if (!name.empty()) {
            const std::optional<MacroDefinition> definition = FunctionMacroDefinition(name, rest);
            parser_.FunctionMacro(name, definition ? &*definition : nullptr,
                                  IsIdentityMacro(rest.substr(1)));
        }
    } else if (keyword == "undef") {
        const std::string_view name = TakeWord(rest);
        if (!name.empty()) {
            parser_.MacroUndefined(name);
        }
    } else if (keyword == "include") {
        rest = Trimmed(rest);
        const size_t close = rest.find('"', 1);
        if (rest.size() > 2 && rest.front() == '"' && close != std::string_view::npos &&
            !IncludeInPlace(rest.substr(1, close - 1))) {
            parser_.QuotedInclude(rest.substr(1, close - 1));
        }
    }
    return false;
}

// Only «#if 0» is known to be false; every other conditional is read in all its branches.
bool CLexer::SkipsFrom(std::string_view keyword, std::string_view rest) {
    if (!skipping_) {
        skipping_ = IsFalse(rest);
        skipDepth_ = 0;
    } else if (keyword == "if" || keyword == "ifdef" || keyword == "ifndef") {
        ++skipDepth_;
    } else if (keyword == "endif") {
        skipping_ = skipDepth_-- > 0;
    } else if (skipDepth_ == 0 && keyword == "else") {
        skipping_ = false;
    } else if (skipDepth_ == 0 && keyword == "elif") {
        skipping_ = IsFalse(rest);
    }
    return skipping_;
}

namespace {

// What a file read in place may tell the parser: not where its macros are defined, which are not
// places in the source, nor headers of its own to read for types.
class InPlaceQuery : public TypeNameQuery {
public:
    explicit InPlaceQuery(const TypeNameQuery& outer) : outer_(outer) {}
    bool IsTypeName(std::string_view name) const override { return outer_.IsTypeName(name); }
    bool OriginalDialect() const override { return outer_.OriginalDialect(); }
    WordKind KindOfWord(std::string_view name) const override { return outer_.KindOfWord(name); }
    void ObjectMacro(std::string_view name, std::string_view body) const override {
        outer_.ObjectMacro(name, body);
    }
    void MacroUndefined(std::string_view name) const override { outer_.MacroUndefined(name); }
    void FunctionMacro(std::string_view name, const MacroDefinition* definition,
                       bool identity) const override {
        outer_.FunctionMacro(name, definition, identity);
    }
    std::shared_ptr<const MacroDefinition> MacroToExpand(std::string_view name) const override {
        return outer_.MacroToExpand(name);
    }
    const MacroLookup* Macros() const override { return outer_.Macros(); }
    std::optional<std::string> InPlaceText(std::string_view name) const override {
        return outer_.InPlaceText(name);
    }

private:
    const TypeNameQuery& outer_;
};

constexpr int kMaxInPlaceDepth = 16;

}  // namespace

// Inside braces or in the middle of a declaration, an #include is read where it stands; between
// declarations it is a header, read for its types.
bool CLexer::IncludeInPlace(std::string_view name) {
    const bool inTheMiddle = braceDepth_ > 0 || (lastCode_ != 0 && lastCode_ != ';' && lastCode_ != '}');
    if (!inTheMiddle || parser_.Macros() == nullptr || inPlaceDepth_ >= kMaxInPlaceDepth) {
        return false;
    }
    const std::optional<std::string> bytes = parser_.InPlaceText(name);
    if (!bytes) {
        return false;
    }
    inPlaceQuery_ = std::make_unique<InPlaceQuery>(parser_);
    inPlace_ = std::make_unique<CLexer>(*inPlaceQuery_);
    inPlace_->inPlaceDepth_ = inPlaceDepth_ + 1;
    if (!inPlace_->SetInput(*bytes)) {
        inPlace_.reset();
        inPlaceQuery_.reset();
        return false;
    }
    inPlaceStarted_ = false;
    inPlacePosition_ = FileByteNumber(directiveStart_);
    inPlaceLine_ = DirectiveLine();
    return true;
}

// The value of #if, #ifdef, #ifndef or #elif; unknown when it cannot be computed here.
bool CLexer::Evaluate(std::string_view keyword, std::string_view rest, bool& unknown) const {
    unknown = false;
    if (keyword == "ifdef" || keyword == "ifndef") {
        const std::string_view name = TakeWord(rest);
        return parser_.Macros()->IsDefined(name) == (keyword == "ifdef");
    }
    const std::optional<std::int64_t> value = EvaluateCondition(rest, *parser_.Macros());
    if (value) {
        return *value != 0;
    }
    unknown = true;
    parser_.ConditionNotEvaluated(DirectiveLine(), directive_);
    return !IsFalse(rest);
}

// A branch is read when the lines around its conditional are and its condition is the first
// that holds; a conditional whose condition cannot be computed is read in every branch, as
// before conditions were evaluated.
bool CLexer::Conditional(std::string_view keyword, std::string_view rest) {
    bool unknown = false;
    if (keyword == "if" || keyword == "ifdef" || keyword == "ifndef") {
        const bool enclosing = Reading();
        const bool active = enclosing && Evaluate(keyword, rest, unknown);
        conditionals_.push_back({enclosing, active, active, unknown});
    } else if (conditionals_.empty()) {
        return false;  // an #else or #endif without its #if is left to the compiler to report
    } else if (keyword == "endif") {
        conditionals_.pop_back();
    } else {
        OpenConditional& open = conditionals_.back();
        if (!open.enclosingRead) {
            open.active = false;
        } else if (keyword == "else") {
            open.active = open.unknown || !open.taken;
        } else if (open.unknown) {
            open.active = !IsFalse(rest);
        } else if (open.taken) {
            open.active = false;
        } else {
            open.active = Evaluate("if", rest, unknown);
            open.unknown = unknown;
        }
        open.taken = open.taken || open.active;
    }
    return !Reading();
}

// Offsets only grow while scanning, so the count of folded pairs before them is kept as it goes.
int CLexer::FoldedByteNumber(size_t offset) {
    while (foldedBefore_ < folded_.size() && folded_[foldedBefore_] < offset) {
        ++foldedBefore_;
    }
    while (foldedBefore_ > 0 && folded_[foldedBefore_ - 1] >= offset) {
        --foldedBefore_;
    }
    return static_cast<int>(offset + foldedBefore_ + 1);
}

}  // namespace kestrova
