// The ports the settings dialog offers, read from a fake device folder and a fake sysfs laid out as
// the kernel and udev lay them out.
#include <gtest/gtest.h>

#include <filesystem>

#include "serial/port_list.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

class PortListTest : public ::testing::Test {
  protected:
    void Device(const std::string& name) { scratch_.Write("dev/" + name, ""); }
    void Sys(const std::string& file, const std::string& text) {
        scratch_.Write("sys/" + file, text + "\n");
    }
    void Link(const std::string& at, const std::string& target) {
        fs::create_directories(fs::path(scratch_.File(at)).parent_path());
        fs::create_symlink(target, scratch_.File(at));
    }
    std::vector<SerialPortEntry> List() {
        return ListSerialPorts(scratch_.File("dev/"), scratch_.File("sys/"));
    }

    testing::ScratchDirectory scratch_;
};

TEST_F(PortListTest, TheDevicesPresentWithTheirDescriptions) {
    for (const char* name : {"ttyS0", "ttyS1", "ttyUSB0", "ttyACM0", "tty1", "ttyUSBx", "null"}) {
        Device(name);
    }
    Sys("class/tty/ttyS0/type", "4");
    Sys("class/tty/ttyS1/type", "0");  // no UART behind it
    // A USB adapter: the tty's device is the interface, whose parent is the USB device.
    Sys("devices/usb1/1-1/product", "FT232R USB UART");
    Sys("devices/usb1/1-1/manufacturer", "FTDI");
    scratch_.Write("sys/devices/usb1/1-1/1-1:1.0/ttyUSB0/x", "");
    Link("sys/class/tty/ttyUSB0/device", scratch_.File("sys/devices/usb1/1-1/1-1:1.0"));
    Link("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "../../ttyUSB0");
    Link("dev/serial/by-id/usb-broken", "../../sda1");

    const std::string dev = scratch_.File("dev/");
    const std::vector<SerialPortEntry> ports = List();
    std::vector<std::pair<std::string, std::string>> shown;
    for (const SerialPortEntry& port : ports) {
        shown.emplace_back(port.path.substr(dev.size()), port.description);
    }
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                         {"serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
                          "FTDI FT232R USB UART (the stable name of ttyUSB0)"},
                         {"ttyACM0", "USB modem-class serial device"},
                         {"ttyS0", "built-in serial port (COM1)"},
                         {"ttyUSB0", "FTDI FT232R USB UART"},
                     }));
}

TEST_F(PortListTest, FoldersThatCannotBeReadGiveNothing) {
    EXPECT_TRUE(List().empty());
    EXPECT_TRUE(ListSerialPorts("/nonexistent/dev/", "/nonexistent/sys/").empty());
    // Without sysfs a built-in port cannot be told empty, so it is offered.
    Device("ttyS3");
    ASSERT_EQ(List().size(), 1U);
    EXPECT_EQ(List().front().description, "built-in serial port (COM4)");
}

}  // namespace
}  // namespace kestrova
