#include "gui/font_preload.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace kestrova {

FontConfigurationPreload::FontConfigurationPreload() {
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread: the first font asked for loads it.
    }
}

FontConfigurationPreload::~FontConfigurationPreload() { Wait(); }

void FontConfigurationPreload::Wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace kestrova
