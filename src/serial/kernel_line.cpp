#include "serial/kernel_line.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>

namespace kestrova::serial_detail {

static_assert(sizeof(termios2) <= sizeof(KernelLine::bytes));

int ReadKernelLine(int fd, KernelLine& line) {
    termios2 settings{};
    if (::ioctl(fd, TCGETS2, &settings) != 0) {
        return errno;
    }
    std::memcpy(line.bytes, &settings, sizeof settings);
    return 0;
}

int WriteKernelLine(int fd, const KernelLine& line) {
    termios2 settings;
    std::memcpy(&settings, line.bytes, sizeof settings);
    return ::ioctl(fd, TCSETS2, &settings) == 0 ? 0 : errno;
}

int SetArbitraryRate(int fd, unsigned rate) {
    termios2 settings{};
    if (::ioctl(fd, TCGETS2, &settings) != 0) {
        return errno;
    }
    // The input rate follows the output rate when its own field says B0.
    settings.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    settings.c_cflag |= BOTHER;
    settings.c_ispeed = rate;
    settings.c_ospeed = rate;
    return ::ioctl(fd, TCSETS2, &settings) == 0 ? 0 : errno;
}

}  // namespace kestrova::serial_detail
