// The message log: the one place where progress, copy lines and secondary errors are written.
// Where the text ends up (GUI pane, standard output, a test buffer) is a sink chosen at start-up.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace kestrova {

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Put(std::string_view text) = 0;
};

// Sinks that the batch tool and the tests use; the GUI brings its own pane.
class StdoutLogSink : public LogSink {
  public:
    void Put(std::string_view text) override;
};

// A tool's waiting thread may write the end of its step while another thread writes too.
class BufferLogSink : public LogSink {
  public:
    void Put(std::string_view text) override {
        std::lock_guard lock(mutex_);
        text_.append(text);
    }
    std::string Text() const {
        std::lock_guard lock(mutex_);
        return text_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        text_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::string text_;
};

class MessageLog {
  public:
    // The sink is not owned; it must outlive every write. Set before Open.
    void SetSink(LogSink* sink) { sink_ = sink; }

    // 1 when the log is open afterwards; without a sink it stays closed and drops every write.
    int Open();
    bool IsOpen() const { return open_; }

    // printf-like; the text is put out exactly, with no line end added. 1 while closed.
    int Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int WriteText(std::string_view text);

    // Forgets the sink and closes; for tests and for a GUI that tears its pane down.
    void Reset();

  private:
    LogSink* sink_ = nullptr;
    bool open_ = false;
};

extern MessageLog Log;

// A progress banner of a long operation: a blank line, a row of 60 asterisks, the text, another
// row and a blank line.
void LogBanner(std::string_view text);

// Application-wide: 1 means the operation in progress has failed somewhere.
extern int FailureFlag;

}  // namespace kestrova
