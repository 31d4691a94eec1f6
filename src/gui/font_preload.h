// The font configuration loaded on a second core while Qt starts. Fontconfig reads and parses its
// configuration and cache files once per process, about 8 ms here, and the first widget with
// text would wait for that; Qt itself needs none of it to start.
#pragma once

#include <thread>

namespace kestrova {

class FontConfigurationPreload {
  public:
    // Before the application object; without a thread to spare, Qt loads it as it would have.
    FontConfigurationPreload();
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload&) = delete;
    FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;

    // Before the first widget: one that loaded it alongside would load it twice.
    void Wait();

  private:
    std::thread thread_;
};

}  // namespace kestrova
