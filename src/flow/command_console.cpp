#include "flow/command_console.h"

#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "core/write_all.h"

namespace kestrova {

namespace {

// Never destroyed: a tool still running at exit must not find its console gone.
CommandConsole& DefaultConsole() {
    static CommandConsole* console = new StdoutConsole;
    return *console;
}

std::atomic<CommandConsole*> current{nullptr};

void WriteToStdout(std::string_view bytes) { WriteAll(STDOUT_FILENO, bytes); }

}  // namespace

void StdoutConsole::Started(std::shared_ptr<CommandSession> session) {
    // The user's own terminal already echoes what is typed; a second echo would double it.
    if (::isatty(STDIN_FILENO)) {
        termios modes{};
        if (::tcgetattr(session->Terminal(), &modes) == 0) {
            modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            ::tcsetattr(session->Terminal(), TCSANOW, &modes);
        }
    }
    std::fflush(stdout);  // the log's earlier lines come first
    pump_ = std::make_unique<TerminalPump>(session->Terminal(), STDIN_FILENO, WriteToStdout);
    session_ = std::move(session);
}

void StdoutConsole::Ended(CommandSession&) {
    pump_.reset();
    session_.reset();
}

void RecordingConsole::Started(std::shared_ptr<CommandSession> session) {
    std::lock_guard lock(mutex_);
    commands_.push_back(session->Text());
    pump_ = std::make_unique<TerminalPump>(session->Terminal(), -1,
                                           [this](std::string_view bytes) { Append(bytes); });
    session_ = std::move(session);
}

void RecordingConsole::Ended(CommandSession&) {
    std::unique_ptr<TerminalPump> pump;
    std::shared_ptr<CommandSession> session;
    {
        std::lock_guard lock(mutex_);
        pump = std::move(pump_);
        session = std::move(session_);
    }
    pump.reset();  // outside the lock: the pump's thread takes it to append
    std::lock_guard lock(mutex_);
    ++ended_;
    changed_.notify_all();
}

void RecordingConsole::Append(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    output_.append(bytes);
    changed_.notify_all();
}

std::string RecordingConsole::Output() const {
    std::lock_guard lock(mutex_);
    return output_;
}

std::vector<std::string> RecordingConsole::Commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

int RecordingConsole::EndedCount() const {
    std::lock_guard lock(mutex_);
    return ended_;
}

void RecordingConsole::Type(std::string_view keys) {
    std::lock_guard lock(mutex_);
    if (session_ != nullptr) {
        [[maybe_unused]] ssize_t ignored = ::write(session_->Terminal(), keys.data(), keys.size());
    }
}

void RecordingConsole::Close() {
    std::lock_guard lock(mutex_);
    if (session_ != nullptr) {
        session_->HangUp();
    }
}

bool RecordingConsole::WaitForOutput(std::string_view text, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout,
                             [&] { return output_.find(text) != std::string::npos; });
}

void SetCommandConsole(CommandConsole* console) {
    current.store(console);
}

CommandConsole& CurrentCommandConsole() {
    CommandConsole* console = current.load();
    return console != nullptr ? *console : DefaultConsole();
}

}  // namespace kestrova
