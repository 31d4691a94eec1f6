// Freeing the blocks of a large file takes milliseconds (about 10 for 15 MB here). A rename or an
// unlink that drops a file's last name would spend them on the caller's time; a file held open
// across it is freed only when let go, and that is done here on a thread of its own.
#pragma once

#include <string>

namespace kestrova {

// Holds the regular file at path, if there is one of at least kLargeFile bytes with one name on a
// local file system with four times its size free, for as long as the object lives; then hands it
// to the releasing thread. Holding a file changes nothing in it and takes no lock: the file may be
// renamed, replaced or removed meanwhile.
class LaterRelease {
  public:
    static constexpr long long kLargeFile = 1 << 20;

    explicit LaterRelease(const std::string& path);
    ~LaterRelease();
    LaterRelease(const LaterRelease&) = delete;
    LaterRelease& operator=(const LaterRelease&) = delete;

    bool Holds() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// Waits until every file handed over so far has been let go; for tests and measurements.
void WaitForLaterReleases();
// Whether files on the file system of path are held at all: only on a local one.
bool HoldsOnFileSystemOf(const std::string& path);

}  // namespace kestrova
