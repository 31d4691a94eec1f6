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
    // Once the application is quitting, a prompt from another thread is written to standard
    // error (and a question answered No) instead of waiting for a GUI thread that no longer
    // shows boxes.
    QtPrompts();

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

    // While the thread waits in an event loop of its own (a tool held in waiting mode), what
    // the user does meanwhile is not the batch's: its prompts show at once.
    class Pause {
      public:
        Pause();
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

      private:
        int depth_;
        int gravest_;
        std::vector<std::string> texts_;
    };

  private:
    enum class Kind { kMessage, kWarning, kError };
    void Show(Kind kind, const std::string& text);
    static void Box(Kind kind, const std::string& text);
    static void Flush();
    static void OnGuiThread(const std::function<void()>& show);
};

}  // namespace kestrova
