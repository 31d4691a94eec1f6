#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string_view>
#include <utility>

#include "core/core.h"
#include "serial/kernel_line.h"
#include "serial/line_settings.h"
#include "serial/serial.h"

namespace kestrova {

struct SerialLink::SavedLine {
    serial_detail::KernelLine line;
};

namespace {

// Every failure of the link reads the same in the log and in the box.
void Report(const std::string& text) {
    Log.WriteText(text);
    ShowError(text);
}

constexpr const char* kOneAndAHalfStopBits =
    "\nOne and a half stop bits do not exist on this system: two stop bits are used\n";

}  // namespace

std::string SerialDevicePath(const std::string& comNumber) {
    if (!comNumber.empty() && comNumber[0] == '/') {
        return comNumber;
    }
    if (!comNumber.starts_with("COM")) {
        return "";
    }
    const std::string_view digits = std::string_view(comNumber).substr(3);
    if (digits.empty() || digits.size() > 6 || digits[0] == '0') {
        return "";
    }
    long number = 0;
    for (const char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return "";
        }
        number = number * 10 + (c - '0');
    }
    return "/dev/ttyS" + std::to_string(number - 1);
}

SerialLink::SerialLink() : settings_(defaults_) {}

SerialLink::~SerialLink() { ClosePort(); }

int SerialLink::OpenPort() {
    if (open_) {
        return 1;
    }
    const std::string path = SerialDevicePath(settings_.comNumber);
    if (path.empty()) {
        Report("Impossible to open COM: \"" + settings_.comNumber +
               "\" names no port (COM1, COM2, ... or a device path)");
        return 0;
    }
    // Without O_NONBLOCK a port whose carrier line is down would hold the open forever.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    std::string why = fd < 0 ? SystemError(errno) : std::string();
    // TIOCEXCL keeps out plain openers but not root; the lock keeps out other careful programs.
    // A file that is no terminal gets as far as reading its settings, which says why it failed.
    if (fd >= 0 && (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
                    (::ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY))) {
        why = "another program has it open";
    }
    if (!why.empty()) {
        if (fd >= 0) {
            ::close(fd);
        }
        Report("Impossible to open COM " + path + ": " + why);
        return 0;
    }
    fd_ = fd;
    open_ = true;
    auto saved = std::make_unique<SavedLine>();
    if (serial_detail::ReadKernelLine(fd_, saved->line) == 0) {
        saved_ = std::move(saved);
    }
    return ApplySettings();
}

int SerialLink::ApplySettings() {
    if (!open_) {
        return 1;
    }
    const std::string device = SerialDevicePath(settings_.comNumber);
    termios line{};
    if (::tcgetattr(fd_, &line) != 0) {
        const int error = errno;
        Report(Format("error in getting com settings: %d (%s)", error, device.c_str()));
        ClosePort();
        return 0;
    }
    const serial_detail::LineOutcome outcome = serial_detail::MakeLine(settings_, line);
    if (outcome.unknownParity) {
        Report("Error in parity \"" + settings_.parity + "\" for " + device);
    }
    if (outcome.unknownStopBits) {
        Report("Error in stop bits \"" + settings_.stopBits + "\" for " + device);
    }
    if (outcome.oneAndAHalfStopBits) {
        Log.WriteText(kOneAndAHalfStopBits);
    }
    if (outcome.refused != 0) {
        Report(Format("error in com1 settings: %d (%s for %s: %s)", outcome.refused,
                      outcome.rejected.c_str(), device.c_str(), outcome.why.c_str()));
        ClosePort();
        return 0;
    }
    int refused = 0;
    if (::tcsetattr(fd_, TCSANOW, &line) != 0) {
        refused = errno;
    }
    if (refused == 0 && outcome.arbitraryRate != 0) {
        refused = serial_detail::SetArbitraryRate(fd_, outcome.arbitraryRate);
    }
    if (refused != 0) {
        Report(Format("error in com1 settings: %d (%s refuses them: %s)", refused, device.c_str(),
                      SystemError(refused).c_str()));
        ClosePort();
        return 0;
    }
    return 1;
}

int SerialLink::ClosePort() {
    if (open_) {
        if (saved_) {
            serial_detail::WriteKernelLine(fd_, saved_->line);
        }
        // Said outright: a device that someone else still holds would otherwise stay exclusive.
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
    }
    saved_.reset();
    fd_ = -1;
    open_ = false;
    return 1;
}

// The device stays non-blocking: a write that cannot go on waits in poll, with the stall limit.
SerialLink::Sent SerialLink::TransmitByte(unsigned char byte) {
    for (;;) {
        const ssize_t written = ::write(fd_, &byte, 1);
        if (written == 1) {
            return Sent::kOk;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written >= 0 || errno != EAGAIN) {
            return Sent::kFailed;
        }
        pollfd wait{fd_, POLLOUT, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(stallLimit_.count()));
        if (ready == 0) {
            return Sent::kStalled;
        }
        if (ready < 0 && errno != EINTR) {
            return Sent::kFailed;
        }
    }
}

// Waits until the device has sent what it holds, as long as it makes progress: a line held by
// flow control must not hold the program.
SerialLink::Sent SerialLink::DrainOutput() {
    using Clock = std::chrono::steady_clock;
    int left = 0;
    if (::ioctl(fd_, TIOCOUTQ, &left) != 0) {
        // A device that cannot say what it holds is not waited for: tcdrain could wait for ever,
        // and its close waits for the output a bounded time of its own.
        return Sent::kOk;
    }
    Clock::time_point progressAt = Clock::now();
    while (left > 0) {
        ::poll(nullptr, 0, 5);
        int now = 0;
        if (::ioctl(fd_, TIOCOUTQ, &now) != 0) {
            return Sent::kOk;
        }
        if (now < left) {
            progressAt = Clock::now();
        } else if (Clock::now() - progressAt >= stallLimit_) {
            return Sent::kStalled;
        }
        left = now;
    }
    return Sent::kOk;
}

void SerialLink::ReportStall() {
    Report(Format("No progress sending to %s for %g s: the board does not take the bytes",
                  SerialDevicePath(settings_.comNumber).c_str(),
                  static_cast<double>(stallLimit_.count()) / 1000));
    // What is still queued goes, so that closing the device does not wait for it in turn.
    ::tcflush(fd_, TCOFLUSH);
}

int SerialLink::SendBuffer(const unsigned char* bytes, std::size_t length) {
    if (!open_ && !OpenPort()) {
        return 0;
    }
    Sent sent = Sent::kOk;
    int counter = 0;
    for (std::size_t i = 0; i < length && sent == Sent::kOk; ++i) {
        sent = TransmitByte(bytes[i]);
        // Long programs go out in pieces of 4001 bytes with a fresh opening between them; the
        // board side has always been fed that way.
        if (counter == 4000) {
            counter = 0;
            if (sent == Sent::kOk) {
                sent = DrainOutput();
            }
            if (sent == Sent::kStalled) {
                break;
            }
            ClosePort();
            if (!OpenPort()) {
                return 0;
            }
            ++reopenCount_;
        } else {
            ++counter;
        }
    }
    if (sent == Sent::kOk) {
        sent = DrainOutput();
    }
    if (sent == Sent::kStalled) {
        ReportStall();
    }
    if (sent != Sent::kOk) {
        Report("Buffer not sent successfully to " + SerialDevicePath(settings_.comNumber));
    }
    return sent == Sent::kOk ? 1 : 0;
}

int SerialLink::SendFile(const std::string& path) {
    // Opened here only to tell a file that is not there from one that cannot be read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        Report(Format("File \"%s\" not open", path.c_str()));
        return 0;
    }
    ::close(fd);
    std::string content;
    if (!ReadWholeFile(path, content)) {
        Report(Format("File \"%s\" not read", path.c_str()));
        return 0;
    }
    Trace("\nSending file \n" + path + "\n...\n\n");
    if (!SendBuffer(reinterpret_cast<const unsigned char*>(content.data()), content.size())) {
        Report(Format("Error: impossible to send \"%s\"", path.c_str()));
        return 0;
    }
    Trace("File Sent successfully\n");
    return 1;
}

}  // namespace kestrova
