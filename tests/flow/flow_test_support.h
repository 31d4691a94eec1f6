// A fixture for tests that run tools: recorded consoles, and prompts that the waiting thread may
// record into while the test thread does too.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "flow/flow.h"
#include "support/test_support.h"

namespace kestrova::testing {

// The core recorder is meant for one thread; this one serialises onto it.
class LockedPrompts : public Prompts {
  public:
    explicit LockedPrompts(Prompts& inner) : inner_(inner) {}
    void Message(const std::string& text) override;
    void Error(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;

  private:
    std::mutex mutex_;
    Prompts& inner_;
};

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

  private:
    LockedPrompts lockedPrompts_{prompts_};
};

}  // namespace kestrova::testing
