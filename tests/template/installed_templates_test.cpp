// The installation's templates end their lines in CR LF: a line that holds only directives then
// vanishes from the output, which the generated files' layout relies on. An editor that saves one
// with LF line ends leaves blank lines all over the generated VHDL and C.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/test_support.h"

namespace kestrova::testing {
namespace {

namespace fs = std::filesystem;

TEST(InstalledTemplates, EndEveryLineInCrLf) {
    int templates = 0;
    for (const auto& entry :
         fs::recursive_directory_iterator(SourceDir() + "/installation/files")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || extension.rfind(".x", 0) != 0) {
            continue;
        }
        ++templates;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        const std::string text = bytes.str();
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
            if (at == 0 || text[at - 1] != '\r') {
                ADD_FAILURE() << entry.path() << ": a line ends in LF alone at byte " << at;
                break;
            }
        }
    }
    EXPECT_GT(templates, 10);
}

}  // namespace
}  // namespace kestrova::testing
