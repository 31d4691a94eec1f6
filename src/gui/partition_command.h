// One change of the partition on the undo stack: undoing and redoing put the partition that came
// before or after it back in place, through the function the window gives.
#pragma once

#include <QUndoCommand>
#include <functional>
#include <string>

#include "diagram/gesture_controller.h"

namespace kestrova {

class PartitionCommand : public QUndoCommand {
  public:
    using Restore = std::function<void(const std::string& state)>;
    PartitionCommand(PartitionChange change, Restore restore);

    void undo() override;
    // The change is made already when the command is pushed: only a redo after an undo acts.
    void redo() override;

  private:
    PartitionChange change_;
    Restore restore_;
    bool done_ = true;
};

}  // namespace kestrova
