#include "cfront/c_lexer.h"

#include "c_grammar.hpp"
#include "c_lexer_scan.h"
#include "core/format.h"
#include "core/trace.h"

namespace kestrova {

namespace {

// Folds each CR LF pair into one LF and notes where, so that positions can count it as 2.
void FoldLineBreaks(std::string_view raw, std::string& text, std::vector<size_t>& folded) {
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
            folded.push_back(text.size());
            continue;
        }
        text.push_back(raw[i]);
    }
}

}  // namespace

CLexer::CLexer(const TypeNameQuery& parser) : parser_(parser) {}

CLexer::~CLexer() {
    if (scanner_ != nullptr) {
        cfront_yylex_destroy(scanner_);
    }
}

bool CLexer::SetInput(std::string_view raw) {
    FoldLineBreaks(raw, text_, folded_);
    FindUnclosedQuotes();
    if (cfront_yylex_init_extra(this, &scanner_) != 0) {
        scanner_ = nullptr;
        return false;
    }
    cfront_yy_scan_bytes(text_.data(), static_cast<int>(text_.size()), scanner_);
    cfront_yyset_lineno(1, scanner_);
    return true;
}

// A literal's body is a run of escapes (a backslash and any character but a line break) and other
// characters but the backslash and its quote; it closes at the first quote of its kind in that
// run. Whether a run from each offset reaches such a quote is found from the end backwards.
void CLexer::FindUnclosedQuotes() {
    const size_t size = text_.size();
    // Bytes, not bits: this runs over every byte of the source.
    std::vector<unsigned char> stringCloses(size + 2, 0);
    std::vector<unsigned char> characterCloses(size + 2, 0);
    for (size_t i = size; i-- > 0;) {
        const char c = text_[i];
        if (c == '\\') {
            const bool escape = i + 1 < size && text_[i + 1] != '\n';
            stringCloses[i] = escape && stringCloses[i + 2];
            characterCloses[i] = escape && characterCloses[i + 2];
        } else {
            stringCloses[i] = c == '"' || stringCloses[i + 1];
            characterCloses[i] = c == '\'' || characterCloses[i + 1];
        }
    }
    unclosed_.assign(size, 0);
    for (size_t i = 0; i < size; ++i) {
        if (text_[i] == '"') {
            unclosed_[i] = !stringCloses[i + 1];
        } else if (text_[i] == '\'') {
            // A character constant holds at least one character.
            unclosed_[i] = i + 1 == size || text_[i + 1] == '\'' || !characterCloses[i + 1];
        }
    }
}

// A wide or UTF prefix belongs to its literal's quote.
CLexer::Unclosed CLexer::UnclosedAhead() const {
    size_t quote = consumed_;
    if (quote < text_.size() && (text_[quote] == 'L' || text_[quote] == 'U' || text_[quote] == 'u')) {
        quote += text_.compare(quote, 3, "u8\"") == 0 ? 2 : 1;
    }
    if (quote >= unclosed_.size() || !unclosed_[quote]) {
        return kNothingUnclosed;
    }
    return text_[quote] == '"' ? kUnclosedString : kUnclosedCharacter;
}

// «__attribute__((...))» vanishes; «asm volatile (...)» becomes one opaque token, so that the
// grammar need not know what compilers put in them.
int CLexer::NextToken() {
    for (;;) {
        const int code = cfront_yylex(scanner_);
        if (code == kAttributeWord) {
            const int after = SkipParenthesised();
            if (after == '(') {
                continue;
            }
            return after;
        }
        if (code != kAsmWord) {
            return code;
        }
        const std::string word = tokenText_;
        const int position = tokenPosition_;
        int next = cfront_yylex(scanner_);
        while (next == VOLATILE || next == GOTO || next == kAsmWord) {
            next = cfront_yylex(scanner_);
        }
        if (next == '(') {
            SkipToClose();
        }
        tokenText_ = word;
        tokenPosition_ = position;
        return ASM_TEXT;
    }
}

// Called with a word just scanned: scans up to the ")" that closes the parenthesis after it and
// returns '(' then, or the token that stands where no parenthesis follows.
int CLexer::SkipParenthesised() {
    const int code = cfront_yylex(scanner_);
    if (code != '(') {
        return code;
    }
    return SkipToClose() ? '(' : 0;
}

// After a "(": scans through the ")" that closes it; false at end of input.
bool CLexer::SkipToClose() {
    for (int depth = 1; depth > 0;) {
        const int code = cfront_yylex(scanner_);
        if (code == 0) {
            return false;
        }
        depth += code == '(' ? 1 : code == ')' ? -1 : 0;
    }
    return true;
}

int CLexer::Line() const { return scanner_ != nullptr ? cfront_yyget_lineno(scanner_) : 1; }

int CLexer::CharacterCount() { return FileByteNumber(consumed_) - 1; }

void CLexer::Advance(size_t length) {
    tokenStart_ = consumed_;
    consumed_ += length;
}

int CLexer::Token(int code, const char* text, size_t length) {
    tokenText_.assign(text, length);
    tokenPosition_ = FileByteNumber(tokenStart_);
    return code;
}

// 0 for a word that is dropped.
int CLexer::Identifier(int identifierCode, int typeNameCode, const char* text, size_t length) {
    if (parser_.IsDroppedWord(std::string_view(text, length))) {
        return 0;
    }
    const bool isTypeName = parser_.IsTypeName(std::string_view(text, length));
    return Token(isTypeName ? typeNameCode : identifierCode, text, length);
}

void CLexer::NonStandardCharacter() {
    Trace("Found non-standard character\n");
    message_ = Format("Found non-standard character at line %d\n", messageLine_);
}

void CLexer::EndOfInput() { tokenText_.clear(); }

void CLexer::BeginDirective() {
    directive_.clear();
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

bool IsFalse(std::string_view condition) {
    condition = Trimmed(condition);
    return condition == "0" || condition == "(0)";
}

}  // namespace

bool CLexer::EndDirective() {
    if (!inDirective_) {
        return skipping_;
    }
    inDirective_ = false;
    std::string_view rest = directive_;
    const std::string_view keyword = TakeWord(rest);
    if (skipping_ || keyword == "if") {
        return SkipsFrom(keyword, rest);
    }
    if (keyword == "define") {
        const std::string_view name = TakeWord(rest);
        // A function-like macro has its parenthesis right after the name.
        if (!name.empty() && (rest.empty() || rest.front() != '(')) {
            parser_.ObjectMacro(name, Trimmed(rest));
        }
    } else if (keyword == "include") {
        rest = Trimmed(rest);
        const size_t close = rest.find('"', 1);
        if (rest.size() > 2 && rest.front() == '"' && close != std::string_view::npos) {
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

// Offsets only grow while scanning, so the count of folded pairs before them is kept as it goes.
int CLexer::FileByteNumber(size_t offset) {
    while (foldedBefore_ < folded_.size() && folded_[foldedBefore_] < offset) {
        ++foldedBefore_;
    }
    while (foldedBefore_ > 0 && folded_[foldedBefore_ - 1] >= offset) {
        --foldedBefore_;
    }
    return static_cast<int>(offset + foldedBefore_ + 1);
}

}  // namespace kestrova
