#include "cfront/c_lexer.h"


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
    std::vector<bool> stringCloses(size + 2, false);
    std::vector<bool> characterCloses(size + 2, false);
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
    unclosed_.assign(size, false);
    for (size_t i = 0; i < size; ++i) {
        if (text_[i] == '"') {
            unclosed_[i] = !stringCloses[i + 1];
        } else if (text_[i] == '\'') {
            // A character constant holds at least one character.
            unclosed_[i] = i + 1 == size || text_[i + 1] == '\'' || !characterCloses[i + 1];
        }
    }
}

CLexer::Unclosed CLexer::UnclosedAhead() const {
    if (consumed_ >= unclosed_.size() || !unclosed_[consumed_]) {
        return kNothingUnclosed;
    }
    return text_[consumed_] == '"' ? kUnclosedString : kUnclosedCharacter;
}

int CLexer::NextToken() { return cfront_yylex(scanner_); }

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

int CLexer::Identifier(int identifierCode, int typeNameCode, const char* text, size_t length) {
    const bool isTypeName = parser_.IsTypeName(std::string_view(text, length));
    return Token(isTypeName ? typeNameCode : identifierCode, text, length);
}

void CLexer::NonStandardCharacter() {
    Trace("Found non-standard character\n");
    message_ = Format("Found non-standard character at line %d\n", messageLine_);
}

void CLexer::EndOfInput() { tokenText_.clear(); }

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
