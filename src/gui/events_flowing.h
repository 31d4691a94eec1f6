// Waiting without freezing the window: the work goes to a thread of its own while this thread
// goes on handling events.
#pragma once

#include <functional>

namespace kestrova {

// Returns once the work is done. Meanwhile this thread's prompts wait (QtPrompts::Pause) and the
// window paints; without a thread to spare the work runs here and the window waits unpainted.
void RunWhileEventsFlow(const std::function<void()>& work);

}  // namespace kestrova
