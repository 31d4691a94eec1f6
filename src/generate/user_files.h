// The files that Kestrova writes for the user to take over: the hardware of a function and the
// synthesis settings. A record in the VHDL folder keeps a checksum of what Kestrova last wrote into
// each, so that a file the user has edited is known as the user's and never replaced.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

struct OutputOptions;

// FNV-1a, 64 bits: enough to tell an edited file from the one written, with nothing to install.
std::uint64_t Checksum(std::string_view bytes);

class UserFileRecord {
  public:
    static constexpr const char* kFileName = ".kestrova-written";

    // Reads the record of the folder (ending with a separator); a missing or unreadable record is
    // an empty one.
    explicit UserFileRecord(std::string folder);

    // Whether Kestrova wrote these bytes at the path (a path of the folder or below it), and
    // whether it has written there at all.
    bool WroteThere(const std::string& path, std::string_view bytes) const;
    bool Knows(const std::string& path) const;
    // What Kestrova is about to write there, beside what it wrote before: saved before the file
    // is written, so that a run killed in between still knows either version as its own.
    void Expect(const std::string& path, std::string_view bytes);
    // What is there now, and nothing else.
    void Settle(const std::string& path, std::string_view bytes);

    // Writes the record back when it changed; false with the reason when that failed.
    bool Save(const OutputOptions& options, std::string& reason);

  private:
    std::string Key(const std::string& path) const;

    std::string folder_;
    std::map<std::string, std::vector<std::uint64_t>> sums_;
    bool changed_ = false;
};

}  // namespace kestrova
