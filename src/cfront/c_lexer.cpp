#include "cfront/c_lexer.h"

#include <iterator>

#include "c_lexer_scan.h"
#include "core/format.h"
#include "core/trace.h"

namespace kestrova {

namespace {

// Folds each CR LF pair into one LF and notes where, so that positions can count it as 2.
void FoldLineBreaks(const std::string& raw, std::string& text, std::vector<size_t>& folded) {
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

bool CLexer::SetInput(std::istream& in) {
    const std::string raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    FoldLineBreaks(raw, text_, folded_);
    if (cfront_yylex_init_extra(this, &scanner_) != 0) {
        scanner_ = nullptr;
        return false;
    }
    cfront_yy_scan_bytes(text_.data(), static_cast<int>(text_.size()), scanner_);
    cfront_yyset_lineno(1, scanner_);
    return true;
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
