/*
 * Turns the bytes of a document into a tree of ListNode and writes such a tree back. Reading is
 * recursive descent with one token of lookahead: ReadByte keeps one byte in current_, ScanToken
 * turns bytes into token_ and tokenText_, and the Read functions build nodes from those. A scan
 * leaves the byte after its token in current_, and a list or element that was read leaves the
 * token after it in token_. Start must reset the state before ReadFirstList loads the first byte
 * and token. Writing loops along next and recurses into child.
 */
#include "model/list_file.h"

#include <ostream>

#include "core/paths.h"
#include "core/trace.h"

namespace kestrova {

namespace {

// Tests plain ASCII ranges, independent of the locale: bytes above 127, such as those of an
// accented letter, are separators unless they stand in quotes.
bool IsAtomCharacter(int byte) {
    const bool letter = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    const bool digit = byte >= '0' && byte <= '9';
    return letter || digit || byte == '-' || byte == '_' || byte == '.' || byte == ':' ||
           byte == '\\' || byte == '/';
}

void WriteAtom(std::ostream& out, const std::string& text) {
    if (!AtomNeedsQuotes(text)) {
        out << text;
        return;
    }
    out << '"';
    for (char c : text) {
        // An inner quote goes out twice, so that the text a"b becomes "a""b" and ScanQuotedAtom
        // can tell it from the closing one.
        if (c == '"') {
            out << '"';
        }
        out << c;
    }
    out << '"';
}

}  // namespace

bool AtomNeedsQuotes(const std::string& text) {
    // Written plainly, an empty atom would leave no trace, and the reader would lose an element of
    // the list.
    if (text.empty()) {
        return true;
    }
    for (unsigned char c : text) {
        if (!IsAtomCharacter(c)) {
            return true;
        }
    }
    return false;
}

// The reporter gets the address of line_, not its value, so line_ must hold the right line before
// a Report.
ListFile::ListFile() { reporter_.SetLine(&line_); }

void ListFile::ReadByte() {
    // At the end current_ keeps its last byte, so the scanners have to test end_ before they look
    // at it.
    if (position_ >= input_.size()) {
        end_ = true;
        return;
    }
    const int byte = static_cast<unsigned char>(input_[position_++]);
    current_ = byte;
    if (byte == '\n') {
        ++line_;
    }
}

void ListFile::ScanToken() {
    while (!end_ && !IsAtomCharacter(current_) && current_ != '(' && current_ != ')' &&
           current_ != '"') {
        ReadByte();
    }
    tokenLine_ = line_;
    if (end_) {
        token_ = Token::kEnd;
    } else if (current_ == '(' || current_ == ')') {
        token_ = current_ == '(' ? Token::kOpen : Token::kClose;
        ReadByte();
    } else if (current_ == '"') {
        ScanQuotedAtom();
    } else {
        ScanAtom();
    }
}

// atom = atom-character { atom-character }
void ListFile::ScanAtom() {
    token_ = Token::kAtom;
    tokenText_.clear();
    while (!end_ && IsAtomCharacter(current_)) {
        tokenText_.push_back(static_cast<char>(current_));
        ReadByte();
    }
}

// quoted-atom = '"' { any byte but '"' | '""' } '"'
// A backslash is an ordinary byte, so that hand-written Windows paths such as "C:\work\" read
// as they stand.
void ListFile::ScanQuotedAtom() {
    token_ = Token::kAtom;
    tokenText_.clear();
    ReadByte();
    for (;;) {
        if (end_) {
            // The token stays an atom with the text so far. Inside a list the read still fails,
            // because the right parenthesis is then missing.
            reporter_.Report(kStatusError, "closing double quote missing");
            return;
        }
        if (current_ == '"') {
            ReadByte();
            // The byte after a quote decides: a second quote falls through and is stored once,
            // anything else or the end closes the atom. That byte is already in current_, ready
            // for the next scan.
            if (end_ || current_ != '"') {
                return;
            }
        }
        tokenText_.push_back(static_cast<char>(current_));
        ReadByte();
    }
}

void ListFile::Start(std::string_view bytes, const std::string& fileName) {
    // Only a view is kept, so the caller's bytes must stay alive until the read returns.
    input_ = bytes;
    position_ = 0;
    line_ = 1;
    end_ = false;
    tooDeep_ = false;
    reporter_.SetFileName(FileNamePart(fileName));
}

std::unique_ptr<ListNode> ListFile::ReadSingleList(std::string_view bytes,
                                                   const std::string& fileName) {
    Start(bytes, fileName);
    std::unique_ptr<ListNode> list = ReadFirstList();
    // ReadList has already scanned the token after the closing parenthesis, so kEnd here means
    // that only separators followed. A null list has had its error reported.
    if (list && token_ != Token::kEnd) {
        const std::string what = token_ == Token::kClose  ? "\")\", one too many"
                                 : token_ == Token::kOpen ? "a further list"
                                                          : "\"" + tokenText_.substr(0, 40) + "\"";
        // The lookahead may have moved line_ past the offending token, so it is set back for the
        // message. Nothing is read after this.
        line_ = tokenLine_;
        reporter_.Report(kStatusError, "text after the end of the project's list: %s",
                         what.c_str());
        return nullptr;
    }
    return list;
}

std::unique_ptr<ListNode> ListFile::Read(std::string_view bytes, const std::string& fileName) {
    Start(bytes, fileName);
    std::unique_ptr<ListNode> tree = ReadDocument();
    if (!tree) {
        Trace("Error in the list\n");
    }
    return tree;
}

std::unique_ptr<ListNode> ListFile::ReadFirstList() {
    ReadByte();
    ScanToken();
    if (token_ != Token::kOpen) {
        reporter_.Report(kStatusError, "No left parenthesis");
        return nullptr;
    }
    std::unique_ptr<ListNode> first = ReadList(1);
    return tooDeep_ ? nullptr : std::move(first);
}

// document = list { list }
std::unique_ptr<ListNode> ListFile::ReadDocument() {
    std::unique_ptr<ListNode> first = ReadFirstList();
    if (!first) {
        return nullptr;
    }
    // A later list that cannot be read, too deep or not, ends the reading with what came before.
    ListNode* last = first.get();
    while (!end_) {
        std::unique_ptr<ListNode> following = ReadList(1);
        if (!following) {
            break;
        }
        last->next = std::move(following);
        last = last->next.get();
    }
    return first;
}

// list = "(" element { element } ")"
std::unique_ptr<ListNode> ListFile::ReadList(int depth) {
    if (token_ != Token::kOpen) {
        reporter_.Report(kStatusError, "left parenthesis missing");
        return nullptr;
    }
    // Top-level lists have depth 1, so depth 1000 is still read and 1001 is refused before any
    // further recursion. tooDeep_ then makes the enclosing calls return null without adding a
    // message of their own.
    if (depth > kMaxDepth) {
        tooDeep_ = true;
        reporter_.Report(kStatusError, "lists nested more than %d deep", kMaxDepth);
        return nullptr;
    }
    ScanToken();
    std::unique_ptr<ListNode> list = ListNode::MakeList();
    ListBuilder elements(*list);
    // "()" has no element: it reads as an empty list.
    if (std::unique_ptr<ListNode> element = ReadElement(depth)) {
        elements.Append(std::move(element));
    }
    while (!tooDeep_ && token_ != Token::kClose && !end_) {
        std::unique_ptr<ListNode> element = ReadElement(depth);
        if (!element) {
            break;
        }
        elements.Append(std::move(element));
    }
    if (tooDeep_) {
        return nullptr;
    }
    // The token decides, not end_: when ")" is the last byte of the input, scanning it has already
    // set end_.
    if (token_ != Token::kClose) {
        reporter_.Report(kStatusError, "right parenthesis missing");
        return nullptr;
    }
    ScanToken();
    return list;
}

// element = atom | list
std::unique_ptr<ListNode> ListFile::ReadElement(int depth) {
    if (token_ == Token::kOpen) {
        return ReadList(depth + 1);
    }
    if (token_ == Token::kAtom) {
        // The text is copied into the node first, because ScanToken overwrites tokenText_ with the
        // next atom.
        std::unique_ptr<ListNode> atom = ListNode::MakeAtom(tokenText_);
        ScanToken();
        return atom;
    }
    // A ")" or the end is no element. It is not reported here, since ReadList accepts the first
    // and reports the second.
    return nullptr;
}

int ListFile::Write(std::ostream& out, const ListNode& tree) {
    depth_ = 0;
    WriteChain(out, tree);
    return 1;
}

// Recursion goes down only into child lists, so a long chain costs no stack. The list (a (b c))
// comes out as a line break, "(a ", another line break, one tab and "(b c))"; the reader skips the
// breaks and tabs as separators.
void ListFile::WriteChain(std::ostream& out, const ListNode& first) {
    for (const ListNode* node = &first; node != nullptr; node = node->next.get()) {
        if (node != &first) {
            out << ' ';
        }
        if (!node->isList) {
            WriteAtom(out, node->text);
            continue;
        }
        out << "\r\n" << std::string(static_cast<size_t>(depth_), '\t') << '(';
        ++depth_;
        if (node->child) {
            WriteChain(out, *node->child);
        }
        --depth_;
        out << ')';
    }
}

}  // namespace kestrova
