// The source of a slave processor's program: the user's whole file, as the compiler sees it in the
// main program, so that every declaration, macro, conditional and helper its function needs is
// there in its place, whatever the file's layout. Only the file's own main steps aside, for the
// main that serves the mailbox.
#include "cfront/cfront.h"
#include "core/read_file.h"

namespace kestrova {

namespace {

constexpr std::string_view kMain = "main";

// The file's own main (not one of an included file), by the position of its name.
const CFuncDef* OwnMain(const CProgram& program) {
    for (const CFuncDef& function : program.functions) {
        if (!function.Included() && function.name == kMain && function.name_position > 0) {
            return &function;
        }
    }
    return nullptr;
}

}  // namespace

bool SlaveProgramSource(const CProgram& program, const std::string& functionName,
                        const std::string& sourcePath, std::string& source) {
    std::string bytes;
    if (program.Find(functionName) == nullptr || !ReadWholeFile(sourcePath, bytes)) {
        return false;
    }
    if (const CFuncDef* main = OwnMain(program)) {
        const size_t at = static_cast<size_t>(main->name_position) - 1;
        if (bytes.compare(at, kMain.size(), kMain) == 0) {
            bytes.replace(at, kMain.size(), kSlaveUserMain);
        }
    }
    // The source lands inside another file, where a byte order mark is no longer first.
    if (HasByteOrderMark(bytes)) {
        bytes.erase(0, kByteOrderMark.size());
    }
    source = std::move(bytes);
    return true;
}

}  // namespace kestrova
