// What the kernel holds for a terminal, read through termios2 so that any bit rate shows. Apart
// from pseudo_terminal.cpp because <asm/termbits.h> and <termios.h> cannot meet.
#pragma once

#include <string>

namespace kestrova::testing {

unsigned OutputRate(int fd);
unsigned InputRate(int fd);
// The whole termios2 record as bytes, for comparing a line before and after.
std::string KernelLineBytes(int fd);
// Sets both directions to a rate that may have no B constant; false when refused.
bool SetRate(int fd, unsigned rate);

}  // namespace kestrova::testing
