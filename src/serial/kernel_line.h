// The device's line settings through the kernel's termios2 interface, the only one that carries a
// bit rate without a B constant. Kept in a file of its own because <asm/termbits.h> and
// <termios.h> cannot be included together.
#pragma once

namespace kestrova::serial_detail {

// A whole termios2 record, opaque to code that sees <termios.h>.
struct KernelLine {
    alignas(8) unsigned char bytes[64];
};

// Each returns 0 or the error number.
int ReadKernelLine(int fd, KernelLine& line);
// At once: the caller has let pending output go out first, or has given up on it.
int WriteKernelLine(int fd, const KernelLine& line);
// Sets both directions to rate, leaving every other setting as the device has it.
int SetArbitraryRate(int fd, unsigned rate);

}  // namespace kestrova::serial_detail
