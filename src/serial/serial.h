// The serial link to the board: one serial device opened with the user's six line settings, through
// which programs are sent byte by byte. The settings dialog of the desktop program wraps a
// SerialLink and edits its settings; the link applies them each time it opens the device.
//
// Every failure is written to the log exactly as shown (no line end added) and then shown as an
// error box; the caller sees only the 0. Used from one thread; no locks.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "serial/port_list.h"

namespace kestrova {

// The six settings, as texts the way the user typed or picked them; a text the link cannot use is
// reported when the device is next opened, not here.
struct SerialSettings {
    std::string bitsPerSecond = "115200";  // the decimal number at its start (0 when none)
    std::string dataBits = "8";            // its first character, taken as a digit
    std::string parity = "None";           // "None", "Odd", "Even", "Mark" or "Space"
    std::string stopBits = "2";            // "1", "1.5" or "2"
    std::string flowControl;               // kept for the dialog; the device's own is left alone
    std::string comNumber = "COM1";        // "COMn", or a device path beginning with "/"

    bool operator==(const SerialSettings&) const = default;
};

// The device a COM number setting names: "COMn" (n from 1, no leading zero) is /dev/ttyS(n-1), a
// text beginning with "/" is the path itself. Empty when the text names no device.
std::string SerialDevicePath(const std::string& comNumber);

class SerialLink {
  public:
    // Starts closed, with the current settings equal to the defaults.
    SerialLink();
    // Closes the device, giving it back its settings.
    ~SerialLink();
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;

    SerialSettings& Settings() { return settings_; }
    const SerialSettings& Settings() const { return settings_; }
    const SerialSettings& DefaultSettings() const { return defaults_; }
    void RestoreDefaultSettings() { settings_ = defaults_; }
    // The settings last accepted with each port in this run, so that choosing a port again
    // brings its settings back; none for a port not chosen yet. Nothing is kept between runs.
    void RememberForPort(const SerialSettings& settings) {
        perPort_[settings.comNumber] = settings;
    }
    const SerialSettings* RememberedForPort(const std::string& comNumber) const {
        const auto found = perPort_.find(comNumber);
        return found == perPort_.end() ? nullptr : &found->second;
    }

    // Each returns 1 for success and 0 for failure.

    // Opens the device exclusively unless it is open already, then applies the settings. Nothing
    // else may hold the device: other openers are refused while the link has it.
    int OpenPort();
    // Applies the current settings to the open device (1 at once when closed). A parity or stop
    // bits text it does not know is reported and the device's own value kept; settings the device
    // refuses close it.
    int ApplySettings();
    // Gives the device back the line settings it had when it was opened, then releases it.
    int ClosePort();
    // Sends the bytes in order, opening the device first when needed; after every 4001 bytes the
    // output is drained and the device closed and opened again. The device stays open afterwards.
    int SendBuffer(const unsigned char* bytes, std::size_t length);
    // Sends a whole file through SendBuffer. A file that cannot be opened or read leaves the device
    // as it was.
    int SendFile(const std::string& path);

    bool IsOpen() const { return open_; }
    // How many times SendBuffer has closed and opened the device again, over the link's life.
    long ReopenCount() const { return reopenCount_; }

    // A board that does not take the bytes must not hold the program: when sending makes no
    // progress for this long, the send fails with a report that names the device.
    static constexpr std::chrono::milliseconds kStallLimit{10'000};
    void SetStallLimit(std::chrono::milliseconds limit) { stallLimit_ = limit; }

  private:
    enum class Sent { kOk, kFailed, kStalled };
    Sent TransmitByte(unsigned char byte);
    Sent DrainOutput();
    void ReportStall();

    SerialSettings defaults_;
    SerialSettings settings_;
    std::map<std::string, SerialSettings> perPort_;
    bool open_ = false;
    int fd_ = -1;
    // The device's own line settings at opening, written back at closing.
    struct SavedLine;
    std::unique_ptr<SavedLine> saved_;
    long reopenCount_ = 0;
    std::chrono::milliseconds stallLimit_ = kStallLimit;
};

}  // namespace kestrova
