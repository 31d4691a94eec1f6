// The log of kestrova-batch: all of it on standard output, as the desktop program's log pane shows
// it, and its errors and warnings on standard error too, where a command line's messages go.
#pragma once

#include "core/message_log.h"

namespace kestrova::batch {

class BatchLogSink : public LogSink {
  public:
    void Put(std::string_view text) override;
};

}  // namespace kestrova::batch
