/*
 * Connects the command runner to a recorded console for each test, and disconnects it only after
 * the background command has ended; one mutex guards the recorded failure codes.
 */
#include "flow_test_support.h"

namespace kestrova::testing {

void FlowTest::SetUp() {
    KestrovaTest::SetUp();
    SetCommandConsole(&console_);
}

void FlowTest::TearDown() {
    console_.Close();
    WaitForBackgroundCommand();
    SetCommandConsole(nullptr);
    KestrovaTest::TearDown();
}

FailureCallback FlowTest::Recorder() {
    return [this](std::int32_t code) {
        std::lock_guard lock(codesMutex_);
        codes_.push_back(code);
    };
}

std::vector<std::int32_t> FlowTest::Codes() {
    std::lock_guard lock(codesMutex_);
    return codes_;
}

}  // namespace kestrova::testing
