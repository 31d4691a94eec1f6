#include "batch/signals.h"

#include <pthread.h>
#include <signal.h>

#include <unistd.h>

#include <atomic>
#include <thread>

#include "cosim/cosim.h"
#include "flow/run_command.h"

namespace kestrova::batch {

namespace {

sigset_t EndingSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        sigaddset(&signals, signal);
    }
    return signals;
}

std::atomic<bool> ending{false};

// The signals are blocked everywhere and taken here, on a thread that may wait for the tool.
[[noreturn]] void TakeEndingSignal(sigset_t signals) {
    int signal = 0;
    while (sigwait(&signals, &signal) != 0) {
    }
    ending.store(true);
    EndRunningCommand();
    EndCosimulation();
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);  // for a signal whose default is not to end the process
}

}  // namespace

int ExitCode(int code) {
    while (ending.load()) {
        pause();
    }
    return code;
}

void EndToolsWithTheProgram() {
    const sigset_t signals = EndingSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread(TakeEndingSignal, signals).detach();
}

}  // namespace kestrova::batch
