// The library's prompts as message boxes: information, warning or critical as the library says.
// A prompt from a tool's waiting thread is shown on the GUI thread while that thread waits for the
// answer; the GUI thread must then not be waiting for it in turn.
//
// One failure, one box: while a Batch lives on a thread, what that thread's prompts say is
// gathered and shown as one box when the batch ends, with the gravest icon among them. A question
// shows what was gathered before it first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/prompts.h"

namespace kestrova {

class QtPrompts : public Prompts {
  public:
    void Message(const std::string& text) override;
    void Warning(const std::string& text) override;
    void Error(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;

    // Gathers the prompts of the thread that makes it, when the prompts in force are QtPrompts;
    // batches on one thread nest, and the outermost shows the box.
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        QtPrompts* prompts_;
    };

  private:
    enum class Kind { kMessage, kWarning, kError };
    void Show(Kind kind, const std::string& text);
    static void Box(Kind kind, const std::string& text);
    static void Flush();
    static void OnGuiThread(const std::function<void()>& show);
};

}  // namespace kestrova
