// The library's prompts as message boxes. A prompt from a tool's waiting thread is shown on the
// GUI thread while that thread waits for the answer; the GUI thread must then not be waiting for
// it in turn.
#pragma once

#include <functional>

#include "core/prompts.h"

namespace kestrova {

class QtPrompts : public Prompts {
  public:
    void Message(const std::string& text) override;
    void Error(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;

  private:
    static void OnGuiThread(const std::function<void()>& show);
};

}  // namespace kestrova
