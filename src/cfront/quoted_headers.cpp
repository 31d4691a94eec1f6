#include <new>
#include <set>

#include "cfront/c_lexer.h"
#include "cfront/cfront.h"
#include "core/paths.h"
#include "core/read_file.h"

namespace kestrova {

namespace {

void ScanForHeaders(const std::string& path, std::string_view bytes, std::set<std::string>& seen,
                    std::vector<std::string>& found);

// Only the directives matter: every word is an identifier, and macros are not recorded, so the
// process-wide tables of the parser stay as they are.
class HeaderCollector : public TypeNameQuery {
public:
    HeaderCollector(std::string folder, std::set<std::string>& seen,
                    std::vector<std::string>& found)
        : folder_(std::move(folder)), seen_(seen), found_(found) {}

    bool IsTypeName(std::string_view) const override { return false; }

    void QuotedInclude(std::string_view name) const override {
        const std::string path = folder_ + std::string(name);
        std::string bytes;
        if (!seen_.insert(path).second || !ReadWholeFile(path, bytes)) {
            return;
        }
        found_.push_back(path);
        ScanForHeaders(path, bytes, seen_, found_);
    }

private:
    std::string folder_;
    std::set<std::string>& seen_;
    std::vector<std::string>& found_;
};

void ScanForHeaders(const std::string& path, std::string_view bytes, std::set<std::string>& seen,
                    std::vector<std::string>& found) {
    HeaderCollector collector(DirectoryPart(path), seen, found);
    CLexer lexer(collector);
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
        std::set<std::string> seen;
        ScanForHeaders(path, bytes, seen, found);
    }
    return found;
}

}  // namespace kestrova
