// The serial ports present on this computer, for the settings dialog to offer: the built-in ports
// the kernel found a UART for, USB serial adapters and CDC-ACM boards, and the stable names udev
// gives them under serial/by-id. Read from the device and sysfs folders, which tests replace.
#pragma once

#include <string>
#include <vector>

namespace kestrova {

struct SerialPortEntry {
    std::string path;         // «/dev/ttyUSB0», as the COM number setting takes it
    std::string description;  // «FTDI FT232R USB UART», or what kind of port it is
};

// Sorted by path; a folder that cannot be read gives nothing, never an error.
std::vector<SerialPortEntry> ListSerialPorts(const std::string& devices = "/dev/",
                                             const std::string& sysfs = "/sys/");

}  // namespace kestrova
