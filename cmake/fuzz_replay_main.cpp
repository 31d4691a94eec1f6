// Runs a fuzz harness once on every file of the directories or files named on the command line.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The harness sees the whole file in one call through a pointer into a local buffer, so the bytes
// are valid only until that call returns. Binary mode keeps line ends as stored, and a file
// without bytes arrives as size 0.
void RunFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path root(argv[i]);
        // Directories are searched at every depth, and only regular files in them are replayed.
        if (std::filesystem::is_directory(root)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
                if (entry.is_regular_file()) {
                    RunFile(entry.path());
                    ++count;
                }
            }
        } else {
            RunFile(root);
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    // A run that replayed nothing fails, so an empty directory cannot pass as success.
    return count > 0 ? 0 : 1;
}
