// Copies a tool's terminal output to a sink and, optionally, bytes from an input descriptor to the
// tool, on a thread of its own, until the tool's side of the terminal is closed.
#pragma once

#include <functional>
#include <string_view>
#include <thread>

namespace kestrova {

class TerminalPump {
  public:
    using Sink = std::function<void(std::string_view)>;

    // input: -1 for none. At the end of the input the tool is sent an end-of-file (Ctrl-D), so
    // that a tool waiting for a key does not wait for ever.
    TerminalPump(int terminal, int input, Sink output);
    ~TerminalPump();
    TerminalPump(const TerminalPump&) = delete;
    TerminalPump& operator=(const TerminalPump&) = delete;

    // The tool has ended: copy what it left in the terminal, then stop. Returns once the thread
    // has ended.
    void Finish();

  private:
    void Run();
    bool CopyOutput();
    void ForwardInput();

    const int terminal_;
    int input_;
    const Sink output_;
    int wake_ = -1;
    std::thread thread_;
};

}  // namespace kestrova
