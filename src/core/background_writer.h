// Writes blocks to a file on a thread of its own: one block goes to the file while the caller
// fills the next, so that copying a large output into the system's file cache (about 1 ms a
// megabyte here) is not spent on the caller's time.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kestrova {

class BackgroundWriter {
  public:
    explicit BackgroundWriter(int fd);  // the descriptor stays the caller's, open until Finish
    ~BackgroundWriter();                // waits for the block being written
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Takes the bytes, leaving bytes an empty buffer to fill next; written on the thread, or here
    // when no thread can be started. False once a write has failed: the bytes are then dropped.
    bool Hand(std::string& bytes);
    // Waits until every block handed over is written; false when a write failed.
    bool Finish();

  private:
    void Run();
    bool StartOnce();

    const int fd_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string block_;  // the thread's while busy_
    bool busy_ = false;
    bool failed_ = false;
    bool stopping_ = false;
    bool startTried_ = false;
    std::thread thread_;
};

}  // namespace kestrova
