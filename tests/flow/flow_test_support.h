// A fixture for tests that run tools: a recorded console, and the recorded prompts (which the
// runner's waiting thread may use while the test thread does too).
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "flow/flow.h"
#include "support/test_support.h"

namespace kestrova::testing {

class FlowTest : public KestrovaTest {
  protected:
    void SetUp() override;
    // Hangs up whatever still runs and waits for its report, so nothing outlives the test.
    void TearDown() override;

    // A callback that keeps the codes it is called with.
    FailureCallback Recorder();
    std::vector<std::int32_t> Codes();

    RecordingConsole console_;
    std::mutex codesMutex_;
    std::vector<std::int32_t> codes_;
};

}  // namespace kestrova::testing
