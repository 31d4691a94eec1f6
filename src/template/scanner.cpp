// The scanner. Plain text is told from directives by the delimiters; inside a
// directive NextToken splits the text into tokens. The template is held in memory but read one
// character at a time, as templates have always been read: the current character keeps its last value
// when end of input is reached, and every line feed read adds one to the line.
#include "template/template_processor.h"

namespace kestrova {

namespace {

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsWordCharacter(unsigned char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

bool IsOperatorCharacter(unsigned char c) {
    switch (c) {
        case '(':
        case ')':
        case '=':
        case '+':
        case '-':
        case '*':
        case '/':
        case ',':
        case '&':
        case '\\':
        case '!':
        case '|':
        case '<':
        case '>':
            return true;
        default:
            return false;
    }
}

}  // namespace

void TemplateProcessor::StartScanner(std::string input) {
    input_ = std::move(input);
    line_ = 1;
    endOfInput_ = false;
    tokenRead_ = false;
    token_ = Token{};
    current_ = 0;
    position_ = 0;
    // The first read: the first byte becomes the current character.
    if (input_.empty()) {
        endOfInput_ = true;
        return;
    }
    current_ = static_cast<unsigned char>(input_[0]);
    if (current_ == '\n') {
        ++line_;
    }
}

void TemplateProcessor::ReadChar() {
    if (endOfInput_) {
        return;
    }
    if (position_ + 1 >= input_.size()) {
        endOfInput_ = true;  // the current character keeps its value
        return;
    }
    ++position_;
    current_ = static_cast<unsigned char>(input_[position_]);
    if (current_ == '\n') {
        ++line_;
    }
}

bool TemplateProcessor::DelimiterAt(const std::string& delimiter) const {
    return !endOfInput_ && input_.compare(position_, delimiter.size(), delimiter) == 0;
}

bool TemplateProcessor::MatchOpen() {
    if (!DelimiterAt(open_)) {
        return false;
    }
    for (size_t i = 0; i < open_.size(); ++i) {
        ReadChar();
    }
    return true;
}

bool TemplateProcessor::MatchClose() {
    if (!DelimiterAt(close_)) {
        return false;
    }
    for (size_t i = 0; i < close_.size(); ++i) {
        ReadChar();
    }
    return true;
}

std::unique_ptr<TemplateNode> TemplateProcessor::NewNode(NodeKind kind) {
    auto node = std::make_unique<TemplateNode>(kind, line_);
    node->evaluate = EvaluatorOf(kind);
    return node;
}

// ScanText: Open at a delimiter, else the plain text up to the next delimiter (not consumed) or
// to the end of the template.
void TemplateProcessor::ScanText() {
    if (MatchOpen()) {
        token_.kind = TokenKind::Open;
        return;
    }
    token_.kind = TokenKind::Text;
    token_.text.clear();
    do {
        token_.text.push_back(static_cast<char>(current_));
        ReadChar();
    } while (!endOfInput_ && !DelimiterAt(open_));
}

// ScanRaw: the raw text of c and error, up to the close delimiter (not consumed). False when the
// template ends first; the caller reports it.
bool TemplateProcessor::ScanRaw() {
    if (MatchClose()) {
        token_.kind = TokenKind::Close;
        return true;
    }
    if (endOfInput_) {
        return false;
    }
    token_.kind = TokenKind::Text;
    token_.text.clear();
    do {
        token_.text.push_back(static_cast<char>(current_));
        ReadChar();
    } while (!endOfInput_ && !DelimiterAt(close_));
    return !endOfInput_;
}

void TemplateProcessor::ScanWord(TokenKind kind, bool (*belongs)(unsigned char)) {
    token_.kind = kind;
    token_.text.clear();
    do {
        token_.text.push_back(static_cast<char>(current_));
        ReadChar();
    } while (!endOfInput_ && belongs(current_));
}

void TemplateProcessor::ScanOperator(unsigned char c) {
    ReadChar();
    const bool equalFollows = !endOfInput_ && current_ == '=';
    switch (c) {
        case '=': token_.kind = TokenKind::Equal; return;
        case '+': token_.kind = TokenKind::Plus; return;
        case '-': token_.kind = TokenKind::Minus; return;
        case '*': token_.kind = TokenKind::Times; return;
        case '/': token_.kind = TokenKind::Divide; return;
        case '\\': token_.kind = TokenKind::Backslash; return;
        case ',': token_.kind = TokenKind::Comma; return;
        case '(': token_.kind = TokenKind::LeftParen; return;
        case ')': token_.kind = TokenKind::RightParen; return;
        case '&': token_.kind = TokenKind::And; return;
        case '|': token_.kind = TokenKind::Or; return;
        default: break;
    }
    if (equalFollows) {
        ReadChar();
    }
    switch (c) {
        case '!': token_.kind = equalFollows ? TokenKind::NotEqual : TokenKind::Not; return;
        case '<': token_.kind = equalFollows ? TokenKind::LessEqual : TokenKind::Less; return;
        default: token_.kind = equalFollows ? TokenKind::GreaterEqual : TokenKind::Greater; return;
    }
}

void TemplateProcessor::NextToken() {
    // Everything that begins no token (blanks, line ends, and also . ; : " ' [ ] # {) is
    // passed over like a blank.
    while (!endOfInput_ && !IsWordCharacter(current_) && current_ != uint8_t(close_[0]) &&
           !IsOperatorCharacter(current_)) {
        ReadChar();
    }
    tokenRead_ = !endOfInput_;
    if (endOfInput_) {
        return;  // no token: the current token stays as it was
    }
    token_.text.clear();
    if (MatchClose()) {
        token_.kind = TokenKind::Close;
    } else if (IsOperatorCharacter(current_)) {
        ScanOperator(current_);
    } else if (IsLetter(current_)) {
        ScanWord(TokenKind::Name, IsWordCharacter);
    } else if (IsDigit(current_)) {
        ScanWord(TokenKind::Number, IsDigit);
    } else {
        token_.kind = TokenKind::Invalid;  // nothing consumed; the parser fails here
    }
}

}  // namespace kestrova
