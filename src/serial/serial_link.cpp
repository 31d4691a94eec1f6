#include <fcntl.h>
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
    // Without O_NONBLOCK a port whose carrier line is down would hold the open forever.
    const int fd =
        path.empty() ? -1 : ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    bool exclusive = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // TIOCEXCL keeps out plain openers but not root; the lock keeps out other careful programs.
    // A file that is no terminal gets as far as reading its settings, which says why it failed.
    if (exclusive && ::ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY) {
        exclusive = false;
    }
    if (!exclusive) {
        if (fd >= 0) {
            ::close(fd);
        }
        Report("Impossible to open COM");
        return 0;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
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
    termios line{};
    if (::tcgetattr(fd_, &line) != 0) {
        const int error = errno;
        Report(Format("error in getting com settings: %d", error));
        ClosePort();
        return 0;
    }
    const serial_detail::LineOutcome outcome = serial_detail::MakeLine(settings_, line);
    if (outcome.unknownParity) {
        Report("Error in parity");
    }
    if (outcome.unknownStopBits) {
        Report("Error in stop bits");
    }
    if (outcome.oneAndAHalfStopBits) {
        Log.WriteText(kOneAndAHalfStopBits);
    }
    int refused = outcome.refused;
    if (refused == 0 && ::tcsetattr(fd_, TCSANOW, &line) != 0) {
        refused = errno;
    }
    if (refused == 0 && outcome.arbitraryRate != 0) {
        refused = serial_detail::SetArbitraryRate(fd_, outcome.arbitraryRate);
    }
    if (refused != 0) {
        Report(Format("error in com1 settings: %d", refused));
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

bool SerialLink::TransmitByte(unsigned char byte) {
    for (;;) {
        const ssize_t written = ::write(fd_, &byte, 1);
        if (written == 1) {
            return true;
        }
        if (written < 0 && errno != EINTR) {
            return false;
        }
    }
}

void SerialLink::DrainOutput() {
    while (::tcdrain(fd_) != 0 && errno == EINTR) {
    }
}

int SerialLink::SendBuffer(const unsigned char* bytes, std::size_t length) {
    if (!open_ && !OpenPort()) {
        return 0;
    }
    int ok = 1;
    int counter = 0;
    for (std::size_t i = 0; i < length && ok; ++i) {
        if (!TransmitByte(bytes[i])) {
            ok = 0;
        }
        // Long programs go out in pieces of 4001 bytes with a fresh opening between them; the
        // board side has always been fed that way.
        if (counter == 4000) {
            counter = 0;
            DrainOutput();
            ClosePort();
            if (!OpenPort()) {
                return 0;
            }
            ++reopenCount_;
        } else {
            ++counter;
        }
    }
    if (!ok) {
        Report("Buffer not sent successfully");
    }
    DrainOutput();
    return ok;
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
