// The files that the quoted includes of one parse name, as a compiler reads them: each file once,
// whatever path names it ("a.h", "./a.h", a link to it), and no deeper than compilers go, so that
// headers that include each other end.
#pragma once

#include <sys/types.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace kestrova {

class IncludedFiles {
  public:
    static constexpr int kMaxDepth = 200;

    enum class Verdict { kRead, kAlreadyRead, kNotFound, kBadName, kTooDeep };

    // Whether to read the file that a quoted include names in the folder; its path goes to path.
    // After kRead the caller reads it, and calls Leave once it has.
    Verdict Enter(std::string_view name, const std::string& folder, std::string& path);
    void Leave() { --depth_; }

    // What the log says when a file is not read for its name or depth; empty for the other
    // verdicts, which say nothing or are the caller's to tell.
    static std::string Why(Verdict verdict, std::string_view name, const std::string& path);

  private:
    std::set<std::pair<dev_t, ino_t>> read_;
    int depth_ = 0;
};

}  // namespace kestrova
