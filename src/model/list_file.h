// Reader and writer of the parenthesised list syntax of project files.
//
// Atoms are runs of letters, digits and "-_.:\/"; "(" and ")" delimit lists; every other byte
// separates. An atom whose text holds any other byte, or is empty, is written between double
// quotes, an inner double quote written twice, and read back whole; a backslash is an ordinary byte.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "core/status_reporter.h"
#include "model/list_node.h"

namespace kestrova {

class ListFile {
  public:
    // Lists nested deeper than this are refused: no project file comes near it, and a hostile
    // file must not exhaust the stack of the reader or of anything that walks the tree.
    static constexpr int kMaxDepth = 1000;

    ListFile();
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;

    // The first top-level list, with any further ones as its next; none when the read fails. The
    // errors are logged with the file name (without its directory) and the line.
    std::unique_ptr<ListNode> Read(std::string_view bytes, const std::string& fileName);
    // A project file: one list and nothing after it but separators. Text after the list (a stray
    // ")" that closed the project early, say) is an error with its line, not silently dropped.
    std::unique_ptr<ListNode> ReadSingleList(std::string_view bytes, const std::string& fileName);

    // Writes the node and its next chain; every list starts on a new line, indented by tabs.
    int Write(std::ostream& out, const ListNode& tree);

  private:
    enum class Token { kOpen, kClose, kAtom, kEnd };

    void Start(std::string_view bytes, const std::string& fileName);
    void ReadByte();
    void ScanToken();
    void ScanAtom();
    void ScanQuotedAtom();
    std::unique_ptr<ListNode> ReadFirstList();
    std::unique_ptr<ListNode> ReadDocument();
    std::unique_ptr<ListNode> ReadList(int depth);
    std::unique_ptr<ListNode> ReadElement(int depth);
    void WriteChain(std::ostream& out, const ListNode& first);

    std::string_view input_;
    size_t position_ = 0;
    int line_ = 1;
    int current_ = 0;
    bool end_ = false;
    bool tooDeep_ = false;
    Token token_ = Token::kEnd;
    int tokenLine_ = 1;  // the line on which the current token begins
    std::string tokenText_;
    int depth_ = 0;
    StatusReporter reporter_;
};

// An atom that the reader would not give back whole written plainly.
bool AtomNeedsQuotes(const std::string& text);

}  // namespace kestrova
