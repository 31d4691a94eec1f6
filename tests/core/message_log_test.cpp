/*
 * Tests the global Log and the StatusReporter that writes through it. The log tests compare the
 * whole text in the sink, so that added, lost or cut characters show. The reporter tests run a
 * table of statuses with and without a file name and line, comparing both the return value and the
 * logged text.
 */
#include <gtest/gtest.h>

#include "core/core.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

class MessageLogTest : public testing::KestrovaTest {};

TEST_F(MessageLogTest, WritesExactlyWhatIsFormatted) {
    EXPECT_EQ(Log.Write("%s=%d", "n", 42), 1);
    // Written one character at a time, the text must come out with no separators and with its tab
    // and line ends unchanged.
    for (char c : std::string("a\tb\r\n")) {
        Log.Write("%c", c);
    }
    EXPECT_EQ(LogText(), "n=42a\tb\r\n");
}

TEST_F(MessageLogTest, LongMessagesAreNotCut) {
    // 50000 characters are far more than a typical fixed formatting buffer would hold.
    const std::string big(50000, 'x');
    Log.Write("%s", big.c_str());
    EXPECT_EQ(LogText(), big);
}

TEST_F(MessageLogTest, ClosedLogDropsWritesAndSucceeds) {
    Log.Reset();
    EXPECT_EQ(Log.Open(), 0);  // no sink: stays closed
    // Writing to a closed log returns 1, so callers need not check whether logging is on.
    EXPECT_EQ(Log.Write("lost"), 1);
    Log.SetSink(&log_);
    // Setting a sink does not open the log; this text is dropped as well.
    EXPECT_EQ(Log.Write("lost too"), 1);
    EXPECT_EQ(Log.Open(), 1);
    // Opening twice succeeds and must not disturb what follows.
    EXPECT_EQ(Log.Open(), 1);
    Log.Write("kept");
    EXPECT_EQ(LogText(), "kept");
}

struct ReportCase {
    // Also used as the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    bool withLine;
    const char* fileName;  // none when null
    int status;
    // In the table the error status gives 0 and the others give 1, even the unknown one.
    int result;
    const char* logged;
};

class StatusReporterTest : public testing::KestrovaTest,
                           public ::testing::WithParamInterface<ReportCase> {};

TEST_P(StatusReporterTest, ComposesAndWrites) {
    const ReportCase& c = GetParam();
    // The reporter is given the address of this variable, so it must live until the report is
    // made.
    int line = 12;
    StatusReporter reporter;
    if (c.withLine)
        reporter.SetLine(&line);
    if (c.fileName != nullptr)
        reporter.SetFileName(c.fileName);
    EXPECT_EQ(reporter.Report(c.status, "bad %s", "thing"), c.result);
    EXPECT_EQ(LogText(), c.logged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusReporterTest,
    ::testing::Values(ReportCase{"ErrorWithFileAndLine", true, "p.kpr", kStatusError, 0,
                                 "ERROR:  in file p.kpr at line 12: bad thing\n"},
                      ReportCase{"WarningWithLine", true, nullptr, kStatusWarning, 1,
                                 "WARNING:  at line 12: bad thing\n"},
                      ReportCase{"InfoWithFile", false, "p.kpr", kStatusInfo, 1,
                                 "INFO:  in file p.kpr: bad thing\n"},
                      ReportCase{"BareError", false, nullptr, kStatusError, 0,
                                 "ERROR:  bad thing\n"},
                      ReportCase{"OkWritesNothing", true, "p.kpr", kStatusOk, 1, ""},
                      ReportCase{"UnknownStatus", true, "p.kpr", 7, 1, "Status not known\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageLogTest, ReporterReadsTheLineAtEachReport) {
    int line = 1;
    StatusReporter reporter;
    reporter.SetLine(&line);
    // The reporter holds the address, not the value 1 that was there when it was set, so the
    // message says 40.
    line = 40;
    reporter.Report(kStatusError, "x");
    EXPECT_EQ(LogText(), "ERROR:  at line 40: x\n");
}

}  // namespace
}  // namespace kestrova
