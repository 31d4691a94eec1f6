#include "serial/line_settings.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <string_view>
#include <utility>

namespace kestrova::serial_detail {

namespace {

constexpr tcflag_t kParityBits = PARENB | PARODD | CMSPAR;

constexpr std::pair<long, speed_t> kNamedRates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// As atoi reads it: blanks, a sign, then digits. A value too large for any rate stops growing
// rather than overflowing.
long LeadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        if (value <= LONG_MAX / 20) {
            value = value * 10 + (text[i] - '0');
        }
    }
    return negative ? -value : value;
}

bool ApplyParity(const std::string& text, tcflag_t& cflag) {
    static const std::pair<std::string_view, tcflag_t> kParities[] = {
        {"None", 0},
        {"Odd", PARENB | PARODD},
        {"Even", PARENB},
        {"Mark", PARENB | CMSPAR | PARODD},
        {"Space", PARENB | CMSPAR},
    };
    for (const auto& [name, bits] : kParities) {
        if (text == name) {
            cflag = (cflag & ~kParityBits) | bits;
            return true;
        }
    }
    return false;
}

bool ApplyDataBits(const std::string& text, tcflag_t& cflag) {
    static const tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    const int bits = text.empty() ? -'0' : text[0] - '0';
    if (bits < 5 || bits > 8) {
        return false;
    }
    cflag = (cflag & ~CSIZE) | kSizes[bits - 5];
    return true;
}

}  // namespace

LineOutcome MakeLine(const SerialSettings& settings, termios& line) {
    LineOutcome outcome;
    // A fresh tty rewrites bytes (LF to CR LF and more), so the line is made raw first; cfmakeraw
    // also drops the parity, which must stay as read when the parity text is not known.
    const tcflag_t readParity = line.c_cflag & kParityBits;
    ::cfmakeraw(&line);
    line.c_cflag = (line.c_cflag & ~kParityBits) | readParity;

    if (!ApplyDataBits(settings.dataBits, line.c_cflag)) {
        outcome.refused = EINVAL;
        outcome.rejected = "data bits \"" + settings.dataBits + "\"";
        outcome.why = "a line takes 5 to 8";
    }
    outcome.unknownParity = !ApplyParity(settings.parity, line.c_cflag);
    if (settings.stopBits == "1") {
        line.c_cflag &= ~CSTOPB;
    } else if (settings.stopBits == "2") {
        line.c_cflag |= CSTOPB;
    } else if (settings.stopBits == "1.5") {
        line.c_cflag |= CSTOPB;  // the nearest there is
        outcome.oneAndAHalfStopBits = true;
    } else {
        outcome.unknownStopBits = true;
    }

    // Rate 0 would hang the line up rather than set a rate.
    const long rate = LeadingNumber(settings.bitsPerSecond);
    if (rate <= 0 || rate > UINT_MAX) {
        if (outcome.rejected.empty()) {
            outcome.rejected = "bits per second \"" + settings.bitsPerSecond + "\"";
            outcome.why = "not a rate";
        }
        outcome.refused = EINVAL;
        return outcome;
    }
    for (const auto& [value, constant] : kNamedRates) {
        if (value == rate) {
            ::cfsetspeed(&line, constant);
            return outcome;
        }
    }
    outcome.arbitraryRate = static_cast<unsigned>(rate);
    return outcome;
}

}  // namespace kestrova::serial_detail
