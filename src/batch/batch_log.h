// The log of kestrova-batch: all of it on standard output, as the desktop program's log pane shows
// it, and its errors and warnings on standard error too, where a command line's messages go.
#pragma once

#include "core/message_log.h"

namespace kestrova::batch {

class BatchLogSink : public LogSink {
  public:
    void Put(std::string_view text) override;
    // All of it on standard error, for a command whose standard output is a program's.
    void UseStandardError() { standardError_ = true; }

  private:
    bool standardError_ = false;
};

}  // namespace kestrova::batch
