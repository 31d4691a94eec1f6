// How the six setting texts become a terminal line; apart from the device so that every text can be
// tried without one (a pseudo-terminal, for one, forces eight data bits and no parity).
#pragma once

#include <termios.h>

#include "serial/serial.h"

namespace kestrova::serial_detail {

struct LineOutcome {
    bool unknownParity = false;    // the line keeps the parity it had
    bool unknownStopBits = false;  // the line keeps the stop bits it had
    bool oneAndAHalfStopBits = false;
    int refused = 0;  // the error number a device gives for settings it cannot take, or 0
    // A rate without a B constant, which only the kernel's arbitrary-rate call sets; else 0.
    unsigned arbitraryRate = 0;
};

// Changes line, as read from the device, into the raw line the settings ask for.
LineOutcome MakeLine(const SerialSettings& settings, termios& line);

}  // namespace kestrova::serial_detail
