// How the six setting texts become a terminal line; apart from the device so that every text can be
// tried without one (a pseudo-terminal, for one, forces eight data bits and no parity).
#pragma once

#include <termios.h>
#include <string>

#include "serial/serial.h"

namespace kestrova::serial_detail {

struct LineOutcome {
    bool unknownParity = false;    // the line keeps the parity it had
    bool unknownStopBits = false;  // the line keeps the stop bits it had
    bool oneAndAHalfStopBits = false;
    int refused = 0;       // EINVAL when a setting below is not one a line can take, or 0
    std::string rejected;  // which: «data bits "9"»
    std::string why;       // «a line takes 5 to 8»
    // A rate without a B constant, which only the kernel's arbitrary-rate call sets; else 0.
    unsigned arbitraryRate = 0;
};

// Changes line, as read from the device, into the raw line the settings ask for.
LineOutcome MakeLine(const SerialSettings& settings, termios& line);

}  // namespace kestrova::serial_detail
