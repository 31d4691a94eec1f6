#include "diagram/placement_check.h"

#include <string>
#include <vector>

#include "core/message_log.h"
#include "core/prompts.h"
#include "model/function.h"

namespace kestrova {

namespace {

std::string Joined(const std::vector<std::string>& phrases, const char* separator) {
    std::string text;
    for (const std::string& phrase : phrases) {
        text += (text.empty() ? "" : separator) + phrase;
    }
    return text;
}

}  // namespace

std::string PlacementObstacle(const CFunction& function, bool onSlave) {
    const std::vector<std::string>& obstacles =
        !function.outside_obstacles.empty() || !onSlave ? function.outside_obstacles
                                                        : function.slave_obstacles;
    if (obstacles.empty()) {
        return {};
    }
    return function.fname + " cannot run " +
           (function.outside_obstacles.empty() ? "on a slave processor" : "outside its processor") +
           ": " + Joined(obstacles, "; ") + ".";
}

bool RefusePlacement(const CFunction& function, bool onSlave) {
    const std::string message = PlacementObstacle(function, onSlave);
    if (message.empty()) {
        return false;
    }
    Log.WriteText(message + "\n");
    ShowWarning(message);
    return true;
}

void WarnOfFileVariables(const CFunction& function) {
    if (function.hardware == 1 && !function.file_variables.empty()) {
        Log.WriteText(function.FileVariablesWarning() + "\n");
    }
}

bool WarnedIfPlaced(const CFunction& function, bool changed) {
    if (changed) {
        WarnOfFileVariables(function);
    }
    return changed;
}

}  // namespace kestrova
