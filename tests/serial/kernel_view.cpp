/*
 * Reads and sets the line settings of a terminal through the termios2 ioctls, which carry bit
 * rates as plain numbers.
 */
#include "kernel_view.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace kestrova::testing {

namespace {

termios2 Read(int fd) {
    termios2 line{};
    // A failed read gives an all-zero record, so a rate of 0 can also mean a failed call.
    if (::ioctl(fd, TCGETS2, &line) != 0) {
        return termios2{};
    }
    return line;
}

}  // namespace

unsigned OutputRate(int fd) { return Read(fd).c_ospeed; }
unsigned InputRate(int fd) { return Read(fd).c_ispeed; }

std::string KernelLineBytes(int fd) {
    const termios2 line = Read(fd);
    return std::string(reinterpret_cast<const char*>(&line), sizeof line);
}

bool SetRate(int fd, unsigned rate) {
    termios2 line = Read(fd);
    // Clears the output and input rate codes. BOTHER then makes the kernel take the output rate
    // from c_ospeed, and with no input code the input rate follows it.
    line.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    line.c_cflag |= BOTHER;
    line.c_ispeed = rate;
    line.c_ospeed = rate;
    return ::ioctl(fd, TCSETS2, &line) == 0;
}

}  // namespace kestrova::testing
