/*
 * Gives tests a pseudo-terminal pair and a thread that collects what arrives at the master.
 * PseudoTerminal keeps both descriptors until they are closed by hand or by its destructor.
 * MasterReader only borrows the master, which must stay open while the thread runs; the thread
 * ends when all slave descriptors are closed or when the destructor signals it through a pipe.
 */
#include "pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace kestrova::testing {

PseudoTerminal::PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        throw std::runtime_error("no pseudo-terminal name");
    }
    slavePath_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        throw std::runtime_error("pseudo-terminal slave does not open");
    }
}

PseudoTerminal::~PseudoTerminal() {
    CloseSlave();
    CloseMaster();
}

termios PseudoTerminal::Line() const {
    termios line{};
    ::tcgetattr(slave_, &line);
    return line;
}

void PseudoTerminal::SetLine(const termios& line) const { ::tcsetattr(slave_, TCSANOW, &line); }

void PseudoTerminal::CloseSlave() {
    if (slave_ >= 0) {
        ::close(slave_);
        // Makes a second call harmless, as when a test closes the slave early and the destructor
        // runs later.
        slave_ = -1;
    }
}

void PseudoTerminal::CloseMaster() {
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

MasterReader::MasterReader(int master) {
    if (::pipe2(stop_, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipe");
    }
    // Started last, because Run polls the pipe at once.
    thread_ = std::thread([this, master] { Run(master); });
}

void MasterReader::Run(int master) {
    char buffer[4096];
    for (;;) {
        pollfd watched[] = {{master, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // Checked before the master, so a stop request can leave unread bytes behind.
        if (watched[1].revents != 0) {
            return;
        }
        const ssize_t count = ::read(master, buffer, sizeof buffer);
        if (count > 0) {
            bytes_.append(buffer, static_cast<size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            return;  // EIO: every slave descriptor is closed and nothing is left to read
        }
    }
}

MasterReader::~MasterReader() {
    if (thread_.joinable()) {
        // The byte wakes poll, and the join must come before the pipe is closed because the thread
        // still watches it.
        const char stop = 0;
        (void)!::write(stop_[1], &stop, 1);
        thread_.join();
    }
    ::close(stop_[0]);
    ::close(stop_[1]);
}

// Waits for the thread to end, so every slave descriptor must be closed first, including the one
// PseudoTerminal holds, or this blocks. After the join bytes_ can be read without a lock. Call it
// once, as a second join throws.
std::string MasterReader::Received() {
    thread_.join();
    return bytes_;
}

}  // namespace kestrova::testing
