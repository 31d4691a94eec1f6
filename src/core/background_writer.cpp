/*
 * Writes blocks to a file descriptor on a second thread, so that the caller can fill the next
 * block meanwhile. Hand waits until the previous block is done, then swaps buffers with the thread
 * instead of copying. One condition variable signals both directions. A failed write is
 * remembered: later blocks are dropped, and Finish reports it.
 */
#include "core/background_writer.h"

#include <system_error>

#include "core/write_all.h"

namespace kestrova {

BackgroundWriter::BackgroundWriter(int fd) : fd_(fd) {}

// A block still being written is finished before the thread is told to stop and joined.
BackgroundWriter::~BackgroundWriter() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool BackgroundWriter::StartOnce() {
    if (!startTried_) {
        startTried_ = true;
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // Written by the caller then, one block after the other.
        }
    }
    return thread_.joinable();
}

bool BackgroundWriter::Hand(std::string& bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    if (failed_) {
        bytes.clear();
        return false;
    }
    if (!StartOnce()) {
        failed_ = !WriteAll(fd_, bytes);
        bytes.clear();
        return !failed_;
    }
    block_.swap(bytes);  // the caller gets the buffer written last, emptied
    busy_ = true;
    lock.unlock();
    changed_.notify_all();
    return true;
}

bool BackgroundWriter::Finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    return !failed_;
}

void BackgroundWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return busy_ || stopping_; });
        if (!busy_) {
            return;
        }
        // The lock is released during the slow write; busy_ stays true meanwhile, which keeps Hand
        // away from block_.
        lock.unlock();
        const bool written = WriteAll(fd_, block_);
        block_.clear();
        lock.lock();
        failed_ = failed_ || !written;
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace kestrova
