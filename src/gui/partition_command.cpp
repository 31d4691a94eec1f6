/*
 * Switches between a change's two stored states, with done_ telling which is in place.
 */
#include "gui/partition_command.h"

namespace kestrova {

PartitionCommand::PartitionCommand(PartitionChange change, Restore restore)
    : change_(std::move(change)), restore_(std::move(restore)) {
    setText(QString::fromStdString(change_.description));
}

void PartitionCommand::undo() {
    restore_(change_.before);
    done_ = false;
}

void PartitionCommand::redo() {
    // QUndoStack::push calls redo itself; done_ starts true, so that call does nothing.
    if (!done_) {
        restore_(change_.after);
        done_ = true;
    }
}

}  // namespace kestrova
