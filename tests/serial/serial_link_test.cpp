// The serial link against a pseudo-terminal pair. A pseudo-terminal drains at once, so nothing here
// waits on time: every byte is read on the master side before it is compared.
#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kernel_view.h"
#include "pseudo_terminal.h"
#include "serial/line_settings.h"
#include "serial/serial.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

const std::string kOneAndAHalfLine =
    "\nOne and a half stop bits do not exist on this system: two stop bits are used\n";

// Every byte value, in a run that is no multiple of 256, so a dropped or doubled byte shows.
std::string Pattern(size_t length) {
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    }
    return bytes;
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) {
        joined += text;
    }
    return joined;
}

class SerialLinkTest : public testing::KestrovaTest {
  protected:
    void SetUp() override {
        KestrovaTest::SetUp();
        link_.Settings().comNumber = pty_.SlavePath();
    }

    // Closes the link and the test's own slave descriptor, which ends the reader.
    std::string ReceivedAfterClosing(testing::MasterReader& reader) {
        link_.ClosePort();
        pty_.CloseSlave();
        return reader.Received();
    }

    testing::PseudoTerminal pty_;
    SerialLink link_;
};

TEST_F(SerialLinkTest, FileArrivesWholeAndInOrder) {
    testing::ScratchDirectory scratch;
    const std::string content = Pattern(20 * 1024);
    const std::string path = scratch.Write("program.srec", content);
    testing::MasterReader reader(pty_.Master());

    EXPECT_EQ(link_.SendFile(path), 1);
    EXPECT_TRUE(link_.IsOpen());  // closing after a file is the caller's business
    EXPECT_EQ(link_.ReopenCount(), 20480 / 4001);
    const std::string received = ReceivedAfterClosing(reader);
    EXPECT_EQ(received.size(), content.size());
    EXPECT_TRUE(received == content) << "bytes changed, lost or reordered on the way";
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{});
    EXPECT_EQ(LogText(), "");
}

struct ReopenCase {
    const char* name;
    size_t length;
    long reopenings;
};

class ReopenTest : public SerialLinkTest, public ::testing::WithParamInterface<ReopenCase> {};

// Each opening applies the settings, and "1.5" stop bits leave a log line every time, so the lines
// count the openings from the outside.
TEST_P(ReopenTest, ReopensAfterEvery4001Bytes) {
    const ReopenCase& c = GetParam();
    const std::string before = testing::KernelLineBytes(pty_.Slave());
    link_.Settings().stopBits = "1.5";
    const std::string bytes = Pattern(c.length);
    testing::MasterReader reader(pty_.Master());

    EXPECT_EQ(link_.SendBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()),
              1);
    EXPECT_TRUE(link_.IsOpen());
    EXPECT_EQ(link_.ReopenCount(), c.reopenings);
    EXPECT_EQ(Occurrences(LogText(), kOneAndAHalfLine), static_cast<size_t>(c.reopenings + 1));
    link_.ClosePort();
    EXPECT_EQ(testing::KernelLineBytes(pty_.Slave()), before);
    EXPECT_TRUE(ReceivedAfterClosing(reader) == bytes);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Lengths, ReopenTest,
                         ::testing::Values(ReopenCase{"empty_opens_and_sends_nothing", 0, 0},
                                           ReopenCase{"just_below_a_piece", 4000, 0},
                                           ReopenCase{"one_piece", 4001, 1},
                                           ReopenCase{"two_pieces", 8002, 2},
                                           ReopenCase{"two_pieces_and_a_byte", 8003, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LineCase {
    const char* name;
    const char* bitsPerSecond;
    const char* parity;
    const char* stopBits;
    unsigned rate;
    tcflag_t parityBits;  // of those a pseudo-terminal keeps: PARODD and CMSPAR
    bool twoStopBits;
};

class LineTest : public SerialLinkTest, public ::testing::WithParamInterface<LineCase> {};

// A pseudo-terminal forces eight data bits and clears PARENB whatever it is given; MakeLineTest
// covers those.
TEST_P(LineTest, OtherSideSeesTheSettings) {
    const LineCase& c = GetParam();
    link_.Settings().bitsPerSecond = c.bitsPerSecond;
    link_.Settings().parity = c.parity;
    link_.Settings().stopBits = c.stopBits;

    ASSERT_EQ(link_.OpenPort(), 1) << ::testing::PrintToString(PromptTexts());
    const termios line = pty_.Line();
    EXPECT_EQ(testing::OutputRate(pty_.Master()), c.rate);
    EXPECT_EQ(testing::InputRate(pty_.Master()), c.rate);
    EXPECT_EQ(line.c_cflag & (PARODD | CMSPAR), c.parityBits);
    EXPECT_EQ((line.c_cflag & CSTOPB) != 0, c.twoStopBits);
    // Raw: no line discipline, no output or input translation.
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);
    EXPECT_EQ(line.c_iflag & (ICRNL | INLCR | IGNCR | IXON | ISTRIP), 0u);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LineTest,
    ::testing::Values(LineCase{"defaults", "115200", "None", "2", 115200, 0, true},
                      LineCase{"even_one", "9600", "Even", "1", 9600, 0, false},
                      LineCase{"odd_two", "1200", "Odd", "2", 1200, PARODD, true},
                      LineCase{"mark", "300", "Mark", "1", 300, PARODD | CMSPAR, false},
                      LineCase{"space", "4800", "Space", "1", 4800, CMSPAR, false},
                      LineCase{"trailing_text_ignored", "57600 baud", "None", "1", 57600, 0, false},
                      // No B constant for these: the kernel's arbitrary-rate call.
                      LineCase{"arbitrary_rate", "250000", "None", "1", 250000, 0, false},
                      LineCase{"typed_rate", "57601", "Odd", "1", 57601, PARODD, false},
                      LineCase{"one_and_a_half_is_two", "19200", "None", "1.5", 19200, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct MakeLineCase {
    const char* name;
    const char* dataBits;
    const char* parity;
    tcflag_t size;
    tcflag_t parityBits;
    bool unknownParity;
};

class MakeLineTest : public ::testing::TestWithParam<MakeLineCase> {};

// The line comes in as seven data bits, odd parity, cooked: a parity text not known keeps odd.
TEST_P(MakeLineTest, DataBitsAndParity) {
    const MakeLineCase& c = GetParam();
    SerialSettings settings;
    settings.dataBits = c.dataBits;
    settings.parity = c.parity;
    termios line{};
    line.c_cflag = CS7 | PARENB | PARODD | CREAD;
    line.c_oflag = OPOST | ONLCR;
    line.c_lflag = ICANON | ECHO | ISIG;

    const serial_detail::LineOutcome outcome = serial_detail::MakeLine(settings, line);
    EXPECT_EQ(outcome.refused, 0);
    EXPECT_EQ(outcome.unknownParity, c.unknownParity);
    EXPECT_EQ(line.c_cflag & CSIZE, c.size);
    EXPECT_EQ(line.c_cflag & (PARENB | PARODD | CMSPAR), c.parityBits);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MakeLineTest,
    ::testing::Values(MakeLineCase{"eight_none", "8", "None", CS8, 0, false},
                      MakeLineCase{"seven_even", "7", "Even", CS7, PARENB, false},
                      MakeLineCase{"six_odd", "6", "Odd", CS6, PARENB | PARODD, false},
                      MakeLineCase{"five_mark", "5", "Mark", CS5, PARENB | PARODD | CMSPAR, false},
                      MakeLineCase{"first_digit_counts", "8 bits", "Space", CS8, PARENB | CMSPAR,
                                   false},
                      MakeLineCase{"parity_kept", "8", "none", CS8, PARENB | PARODD, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialLinkTest, OneAndAHalfStopBitsAreLoggedNotReported) {
    link_.Settings().stopBits = "1.5";
    ASSERT_EQ(link_.OpenPort(), 1);
    EXPECT_EQ(LogText(), kOneAndAHalfLine);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{});
}

struct BadSettingsCase {
    const char* name;
    std::function<void(SerialSettings&)> change;
    std::vector<std::string> reports;
    int result;
};

class BadSettingsTest : public SerialLinkTest,
                        public ::testing::WithParamInterface<BadSettingsCase> {};

// The line starts as odd parity, one stop bit, 9600: what the link keeps of it shows.
TEST_P(BadSettingsTest, ReportedAsErrorsAndLogged) {
    const BadSettingsCase& c = GetParam();
    termios start = pty_.Line();
    start.c_cflag = (start.c_cflag & ~(CSTOPB | CMSPAR)) | PARENB | PARODD;
    cfsetspeed(&start, B9600);
    pty_.SetLine(start);
    const std::string before = testing::KernelLineBytes(pty_.Slave());
    c.change(link_.Settings());

    EXPECT_EQ(link_.OpenPort(), c.result);
    // Each report names the device.
    std::vector<std::string> reports = c.reports;
    for (std::string& report : reports) {
        for (size_t at = report.find("{dev}"); at != std::string::npos; at = report.find("{dev}")) {
            report.replace(at, 5, pty_.SlavePath());
        }
    }
    EXPECT_EQ(PromptTexts(), reports);
    for (const auto& entry : prompts_.Entries()) {
        EXPECT_EQ(entry.kind, RecordingPrompts::Entry::kError) << entry.text;
    }
    EXPECT_EQ(LogText(), Joined(reports));
    EXPECT_EQ(link_.IsOpen(), c.result == 1);
    if (c.result == 0) {
        EXPECT_EQ(testing::KernelLineBytes(pty_.Slave()), before) << "refused settings stuck";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadSettingsTest,
    ::testing::Values(
        BadSettingsCase{"parity_in_lower_case",
                        [](SerialSettings& s) { s.parity = "none"; },
                        {"Error in parity \"none\" for {dev}"},
                        1},
        BadSettingsCase{"parity_with_a_blank",
                        [](SerialSettings& s) { s.parity = "Even "; },
                        {"Error in parity \"Even \" for {dev}"},
                        1},
        BadSettingsCase{"stop_bits_unknown",
                        [](SerialSettings& s) { s.stopBits = "3"; },
                        {"Error in stop bits \"3\" for {dev}"},
                        1},
        BadSettingsCase{"both_unknown_in_order",
                        [](SerialSettings& s) {
                            s.parity = "";
                            s.stopBits = "two";
                        },
                        {"Error in parity \"\" for {dev}", "Error in stop bits \"two\" for {dev}"},
                        1},
        BadSettingsCase{
            "speed_not_a_number",
            [](SerialSettings& s) { s.bitsPerSecond = "abc"; },
            {"error in com1 settings: 22 (bits per second \"abc\" for {dev}: not a rate)"},
            0},
        BadSettingsCase{
            "speed_zero",
            [](SerialSettings& s) { s.bitsPerSecond = "0"; },
            {"error in com1 settings: 22 (bits per second \"0\" for {dev}: not a rate)"},
            0},
        BadSettingsCase{
            "speed_negative",
            [](SerialSettings& s) { s.bitsPerSecond = "-9600"; },
            {"error in com1 settings: 22 (bits per second \"-9600\" for {dev}: not a rate)"},
            0},
        BadSettingsCase{
            "speed_beyond_32_bits",
            [](SerialSettings& s) { s.bitsPerSecond = "99999999999"; },
            {"error in com1 settings: 22 (bits per second \"99999999999\" for {dev}: not a rate)"},
            0},
        BadSettingsCase{
            "data_bits_nine",
            [](SerialSettings& s) { s.dataBits = "9"; },
            {"error in com1 settings: 22 (data bits \"9\" for {dev}: a line takes 5 to 8)"},
            0},
        BadSettingsCase{
            "data_bits_empty",
            [](SerialSettings& s) { s.dataBits = ""; },
            {"error in com1 settings: 22 (data bits \"\" for {dev}: a line takes 5 to 8)"},
            0},
        BadSettingsCase{
            "data_bits_four",
            [](SerialSettings& s) { s.dataBits = "4"; },
            {"error in com1 settings: 22 (data bits \"4\" for {dev}: a line takes 5 to 8)"},
            0},
        BadSettingsCase{"parity_reported_before_refusal",
                        [](SerialSettings& s) {
                            s.parity = "odd";
                            s.bitsPerSecond = "";
                        },
                        {"Error in parity \"odd\" for {dev}",
                         "error in com1 settings: 22 (bits per second \"\" for {dev}: not a rate)"},
                        0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialLinkTest, UnknownParityAndStopBitsKeepTheLinesOwn) {
    termios start = pty_.Line();
    start.c_cflag = (start.c_cflag & ~(CSTOPB | CMSPAR)) | PARENB | PARODD;
    pty_.SetLine(start);
    link_.Settings().parity = "none";
    link_.Settings().stopBits = "1,5";

    ASSERT_EQ(link_.OpenPort(), 1);
    EXPECT_EQ(pty_.Line().c_cflag & (PARODD | CMSPAR), PARODD);
    EXPECT_EQ(pty_.Line().c_cflag & CSTOPB, 0u);
    // What is known is still applied.
    EXPECT_EQ(testing::OutputRate(pty_.Slave()), 115200u);
}

struct DeviceCase {
    const char* name;
    const char* comNumber;
    const char* path;
};

class DevicePathTest : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DevicePathTest, NamesTheDevice) {
    EXPECT_EQ(SerialDevicePath(GetParam().comNumber), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    ComNumbers, DevicePathTest,
    ::testing::Values(DeviceCase{"com1", "COM1", "/dev/ttyS0"},
                      DeviceCase{"com2", "COM2", "/dev/ttyS1"},
                      DeviceCase{"com12", "COM12", "/dev/ttyS11"},
                      DeviceCase{"absolute_path", "/dev/ttyUSB0", "/dev/ttyUSB0"},
                      DeviceCase{"lower_case", "com1", ""}, DeviceCase{"zero", "COM0", ""},
                      DeviceCase{"leading_zero", "COM01", ""}, DeviceCase{"no_number", "COM", ""},
                      DeviceCase{"trailing_text", "COM1 ", ""},
                      DeviceCase{"relative_path", "dev/ttyS0", ""}, DeviceCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct OpenFailureCase {
    const char* name;
    std::function<std::string(const testing::ScratchDirectory&)> device;
    const char* report;
};

class OpenFailureTest : public testing::KestrovaTest,
                        public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(OpenFailureTest, LeavesTheLinkClosed) {
    testing::ScratchDirectory scratch;
    SerialLink link;
    link.Settings().comNumber = GetParam().device(scratch);

    std::string report = GetParam().report;
    if (const size_t at = report.find("%s"); at != std::string::npos) {
        report.replace(at, 2, link.Settings().comNumber);
    }
    EXPECT_EQ(link.OpenPort(), 0);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{report});
    EXPECT_EQ(prompts_.Entries().at(0).kind, RecordingPrompts::Entry::kError);
    EXPECT_EQ(LogText(), report);
    // A later send tries again and fails the same way.
    prompts_.Clear();
    const unsigned char byte = 'x';
    EXPECT_EQ(link.SendBuffer(&byte, 1), 0);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{report});
}

INSTANTIATE_TEST_SUITE_P(
    Devices, OpenFailureTest,
    ::testing::Values(
        OpenFailureCase{"missing_device", [](const auto& s) { return s.File("ttyNone"); },
                        "Impossible to open COM %s: No such file or directory"},
        OpenFailureCase{"unknown_name", [](const auto&) { return std::string("com1"); },
                        "Impossible to open COM: \"com1\" names no port (COM1, COM2, ... or a "
                        "device path)"},
        OpenFailureCase{"not_a_terminal", [](const auto& s) { return s.Write("plain", "text"); },
                        "error in getting com settings: 25 (%s)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialLinkTest, NobodyElseOpensTheDeviceMeanwhile) {
    SerialLink other;
    other.Settings().comNumber = pty_.SlavePath();
    ASSERT_EQ(link_.OpenPort(), 1);

    EXPECT_EQ(other.OpenPort(), 0);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"Impossible to open COM " + pty_.SlavePath() +
                                                      ": another program has it open"});
    EXPECT_TRUE(link_.IsOpen());
    link_.ClosePort();
    prompts_.Clear();
    EXPECT_EQ(other.OpenPort(), 1);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{});
}

// The line had a rate only the arbitrary-rate call can give; a plain restore would lose it.
TEST_F(SerialLinkTest, ClosingGivesTheDeviceItsLineBack) {
    termios start = pty_.Line();
    start.c_cflag = (start.c_cflag & ~CSIZE) | CS7 | PARENB;
    start.c_oflag |= OPOST | ONLCR;
    pty_.SetLine(start);
    ASSERT_TRUE(testing::SetRate(pty_.Slave(), 31250));
    const std::string before = testing::KernelLineBytes(pty_.Slave());

    ASSERT_EQ(link_.OpenPort(), 1);
    ASSERT_NE(testing::KernelLineBytes(pty_.Slave()), before);
    EXPECT_EQ(link_.ClosePort(), 1);
    EXPECT_FALSE(link_.IsOpen());
    EXPECT_EQ(testing::KernelLineBytes(pty_.Slave()), before);
    EXPECT_EQ(testing::OutputRate(pty_.Slave()), 31250u);

    {
        SerialLink passing;
        passing.Settings().comNumber = pty_.SlavePath();
        ASSERT_EQ(passing.OpenPort(), 1);
    }
    EXPECT_EQ(testing::KernelLineBytes(pty_.Slave()), before);
}

TEST_F(SerialLinkTest, OpenAndCloseAreIdempotent) {
    EXPECT_EQ(link_.ClosePort(), 1);
    EXPECT_EQ(link_.ApplySettings(), 1);
    EXPECT_FALSE(link_.IsOpen());

    ASSERT_EQ(link_.OpenPort(), 1);
    // New settings wait for the next opening; a second OpenPort is not one.
    link_.Settings().bitsPerSecond = "9600";
    link_.Settings().parity = "wrong";
    EXPECT_EQ(link_.OpenPort(), 1);
    EXPECT_EQ(testing::OutputRate(pty_.Slave()), 115200u);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{});

    EXPECT_EQ(link_.ApplySettings(), 1);
    EXPECT_EQ(testing::OutputRate(pty_.Slave()), 9600u);
    EXPECT_EQ(PromptTexts(),
              std::vector<std::string>{"Error in parity \"wrong\" for " + pty_.SlavePath()});
}

// With the master gone the slave is hung up and every write fails.
TEST_F(SerialLinkTest, FailedTransmissionStopsAndReportsOnce) {
    ASSERT_EQ(link_.OpenPort(), 1);
    pty_.CloseMaster();
    const std::string bytes = Pattern(100);

    EXPECT_EQ(link_.SendBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()),
              0);
    const std::string report = "Buffer not sent successfully to " + pty_.SlavePath();
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{report});
    EXPECT_EQ(LogText(), report);
    EXPECT_TRUE(link_.IsOpen());
}

// A board that does not read: the line's buffer fills and sending stops at the stall limit, with
// a report that names the device, instead of waiting for ever.
TEST_F(SerialLinkTest, BoardThatDoesNotReadStopsTheSendingAtTheStallLimit) {
    link_.SetStallLimit(std::chrono::milliseconds(200));
    const std::string bytes = Pattern(1 << 20);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link_.SendBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()),
              0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    const std::vector<std::string> reports = {
        "No progress sending to " + pty_.SlavePath() +
            " for 0.2 s: the board does not take the bytes",
        "Buffer not sent successfully to " + pty_.SlavePath()};
    EXPECT_EQ(PromptTexts(), reports);
    EXPECT_EQ(link_.ClosePort(), 1);  // at once: what was queued is gone
}

TEST_F(SerialLinkTest, FileNotSentNamesTheFileAfterTheBuffersReport) {
    testing::ScratchDirectory scratch;
    const std::string path = scratch.Write("slave.srec", "S00600004844521B\r\n");
    ASSERT_EQ(link_.OpenPort(), 1);
    pty_.CloseMaster();

    EXPECT_EQ(link_.SendFile(path), 0);
    const std::vector<std::string> reports = {"Buffer not sent successfully to " + pty_.SlavePath(),
                                              "Error: impossible to send \"" + path + "\""};
    EXPECT_EQ(PromptTexts(), reports);
    EXPECT_EQ(LogText(), Joined(reports));
}

struct FileFailureCase {
    const char* name;
    std::function<std::string(const testing::ScratchDirectory&)> file;
    const char* report;  // %s is the path
};

class FileFailureTest : public SerialLinkTest,
                        public ::testing::WithParamInterface<FileFailureCase> {};

TEST_P(FileFailureTest, ReportedAndThePortLeftAlone) {
    testing::ScratchDirectory scratch;
    const std::string path = GetParam().file(scratch);

    EXPECT_EQ(link_.SendFile(path), 0);
    const std::string report = Format(GetParam().report, path.c_str());
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{report});
    EXPECT_EQ(LogText(), report);
    EXPECT_FALSE(link_.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileFailureTest,
    ::testing::Values(FileFailureCase{"missing", [](const auto& s) { return s.File("none.srec"); },
                                      "File \"%s\" not open"},
                      FileFailureCase{"directory",
                                      [](const auto& s) {
                                          std::filesystem::create_directory(s.File("d.srec"));
                                          return s.File("d.srec");
                                      },
                                      "File \"%s\" not read"},
                      // Opens, but every read fails.
                      FileFailureCase{"unreadable",
                                      [](const auto&) { return std::string("/proc/self/mem"); },
                                      "File \"%s\" not read"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialLinkTest, EmptyFileOpensThePortAndSucceeds) {
    testing::ScratchDirectory scratch;
    const std::string path = scratch.Write("empty.srec", "");
    testing::MasterReader reader(pty_.Master());
    ::setenv("KESTROVA_TRACE", "1", 1);
    ::testing::internal::CaptureStdout();

    EXPECT_EQ(link_.SendFile(path), 1);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ::unsetenv("KESTROVA_TRACE");
    EXPECT_TRUE(link_.IsOpen());
    EXPECT_EQ(printed, "\nSending file \n" + path + "\n...\n\nFile Sent successfully\n");
    EXPECT_EQ(ReceivedAfterClosing(reader), "");
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{});
}

TEST(SerialSettings, StartAsTheDefaults) {
    SerialLink link;
    const SerialSettings expected{"115200", "8", "None", "2", "", "COM1"};
    EXPECT_EQ(link.DefaultSettings(), expected);
    EXPECT_EQ(link.Settings(), expected);
    link.Settings().comNumber = "COM2";
    link.RestoreDefaultSettings();
    EXPECT_EQ(link.Settings(), expected);
}

}  // namespace
}  // namespace kestrova
