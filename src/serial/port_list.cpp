#include "serial/port_list.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace kestrova {

namespace {

namespace fs = std::filesystem;

// The first line of a small sysfs file; empty when there is none.
std::string ReadLine(const fs::path& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
        line.pop_back();
    }
    return line;
}

// The USB device above a tty's interface names its maker and product.
std::string UsbDescription(const fs::path& sysfs, const std::string& tty) {
    std::error_code error;
    fs::path at = fs::canonical(sysfs / "class/tty" / tty / "device", error);
    for (int depth = 0; !error && depth < 6 && at.has_relative_path();
         ++depth, at = at.parent_path()) {
        const std::string product = ReadLine(at / "product");
        if (!product.empty()) {
            const std::string maker = ReadLine(at / "manufacturer");
            return maker.empty() || product.starts_with(maker) ? product
                                                                      : maker + " " + product;
        }
    }
    return {};
}

// A built-in port whose UART type is 0 has no hardware behind it: most of ttyS0 to ttyS31.
bool HasUart(const fs::path& sysfs, const std::string& tty) {
    const std::string type = ReadLine(sysfs / "class/tty" / tty / "type");
    return type != "0";
}

std::string Describe(const fs::path& sysfs, const std::string& tty) {
    if (tty.starts_with("ttyS")) {
        const std::string number = tty.substr(4);
        if (number.size() > 3) {
            return "built-in serial port";
        }
        return "built-in serial port (COM" + std::to_string(std::stoi(number) + 1) + ")";
    }
    const std::string usb = UsbDescription(sysfs, tty);
    if (!usb.empty()) {
        return usb;
    }
    return tty.starts_with("ttyACM") ? "USB modem-class serial device" : "USB serial adapter";
}

bool IsPortName(const std::string& name) {
    for (const char* prefix : {"ttyS", "ttyUSB", "ttyACM"}) {
        const size_t length = std::char_traits<char>::length(prefix);
        if (name.starts_with(prefix) && name.size() > length &&
            std::all_of(name.begin() + static_cast<long>(length), name.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<SerialPortEntry> ListSerialPorts(const std::string& devices, const std::string& sysfs) {
    std::vector<SerialPortEntry> ports;
    std::error_code error;
    for (fs::directory_iterator entry(devices, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (IsPortName(name) && (!name.starts_with("ttyS") || HasUart(sysfs, name))) {
            ports.push_back({entry->path().string(), Describe(sysfs, name)});
        }
    }
    const fs::path byId = fs::path(devices) / "serial/by-id";
    error.clear();
    for (fs::directory_iterator entry(byId, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(entry->path(), linkError);
        const std::string tty = target.filename().string();
        if (linkError || !IsPortName(tty)) {
            continue;
        }
        ports.push_back(
            {entry->path().string(), Describe(sysfs, tty) + " (the stable name of " + tty + ")"});
    }
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortEntry& a, const SerialPortEntry& b) { return a.path < b.path; });
    return ports;
}

}  // namespace kestrova
