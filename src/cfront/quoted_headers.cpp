/*
 * Lists the files that a source reaches through quoted includes, directly or through other
 * headers. The lexer runs over a file's text only for its callback on such an include, which reads
 * the header, records its path and scans it in turn, so a header is listed before those it
 * includes. The whole recursion shares one IncludedFiles and one result list.
 */
#include <new>

#include "cfront/c_lexer.h"
#include "cfront/cfront.h"
#include "cfront/included_files.h"
#include "core/paths.h"
#include "core/read_file.h"

namespace kestrova {

namespace {

void ScanForHeaders(const std::string& path, std::string_view bytes, IncludedFiles& files,
                    std::vector<std::string>& found);

// Only the directives matter: every word is an identifier, and macros are not recorded, so the
// process-wide tables of the parser stay as they are.
class HeaderCollector : public TypeNameQuery {
public:
    HeaderCollector(std::string folder, IncludedFiles& files, std::vector<std::string>& found)
        : folder_(std::move(folder)), files_(files), found_(found) {}

    bool IsTypeName(std::string_view) const override { return false; }

    void QuotedInclude(std::string_view name) const override {
        std::string path;
        if (files_.Enter(name, folder_, path) != IncludedFiles::Verdict::kRead) {
            return;
        }
        std::string bytes;
        if (ReadWholeFile(path, bytes)) {
            found_.push_back(path);
            ScanForHeaders(path, bytes, files_, found_);
        }
        // Pairs with the Enter that answered kRead, also when the header could not be read.
        files_.Leave();
    }

private:
    std::string folder_;
    IncludedFiles& files_;
    std::vector<std::string>& found_;
};

void ScanForHeaders(const std::string& path, std::string_view bytes, IncludedFiles& files,
                    std::vector<std::string>& found) {
    HeaderCollector collector(DirectoryPart(path), files, found);
    CLexer lexer(collector);
    // Running out of memory ends this scan but keeps the headers already found, so the list may be
    // partial.
    try {
        if (lexer.SetInput(bytes)) {
            while (lexer.NextToken() != 0) {
            }
        }
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace

std::vector<std::string> QuotedHeaders(const std::string& path) {
    std::vector<std::string> found;
    std::string bytes;
    if (ReadWholeFile(path, bytes)) {
        IncludedFiles files;
        ScanForHeaders(path, bytes, files, found);
    }
    return found;
}

}  // namespace kestrova
