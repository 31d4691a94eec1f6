#include "diagram/tooltip.h"

#include "diagram/change_names.h"
#include "diagram/placement_check.h"
#include "model/model.h"

namespace kestrova {

namespace {

constexpr const char* kMenuHint = "Right-click for the choices in a menu.";

std::string Where(const CFunction& function) {
    return function.project != nullptr ? ProcessorName(*function.project) : "no processor";
}

std::string FunctionTip(const CFunction& function) {
    std::string tip;
    if (function.hardware == 0) {
        tip = function.fname + ": software of " + Where(function) + ".\n" +
              "Drag it to empty space to make it a hardware block, onto a slave processor to "
              "give it to that slave, or onto a processor's box to run it there.";
    } else if (function.onnios == 0) {
        tip = function.fname + ": a hardware block of " + Where(function) + ".\n" +
              "Click it to make it a slave processor; drag it onto a processor's box to make it "
              "software again.";
    } else {
        tip = function.fname + ": a slave processor of " + Where(function) + ".\n" +
              "Drop a function on it to give it a hardware block, or on its processor box to run "
              "the function as its software.";
        tip += function.IsSubsystem() ? "\nIt runs functions of its own, so it stays a slave."
                                      : "\nClick it to make it a hardware block again.";
    }
    const std::string obstacle = PlacementObstacle(function, function.onnios == 1);
    if (!obstacle.empty()) {
        tip += "\n" + obstacle;
    }
    if (function.hardware == 1 && !function.file_variables.empty()) {
        tip += "\n" + function.FileVariablesSentence() + ".";
    }
    if (!function.profile.empty()) {
        tip += "\nLast co-simulation: " + function.profile + ".";
    }
    return tip + "\n" + kMenuHint;
}

std::string DirectionTip(const CLink& link) {
    const std::string direction = DirectionName(link.dir);
    if (link.editable != 1) {
        return "It goes " + (direction.empty() ? std::string("in") : direction) + ".";
    }
    return "It goes " + (direction.empty() ? std::string("nowhere yet") : direction) +
           ": click its line to change that (in, out, in and out).";
}

std::string ParameterTip(const CParameter& parameter) {
    std::string tip = parameter.pname + ": ";
    if (parameter.asterix != 1) {
        tip += "a value, passed by value. ";
    } else if (parameter.byvalue == 1) {
        tip +=
            "a pointer, passed by value (the element it points to). Click :value to pass it "
            "by reference. ";
    } else {
        tip +=
            "a pointer, passed by reference through the shared memory (" +
            (parameter.words > 0 ? std::to_string(parameter.words) + " elements"
                                 : std::string("one element: the program does not say how many")) +
            "). Click :reference to pass it by value. ";
    }
    return tip + DirectionTip(parameter.link) + "\n" + kMenuHint;
}

// A parameter's line tells of its parameter; a function's thick line of the main column.
std::string LinkTip(const CLink& link) {
    if (const CParameter* parameter = ParameterOf(link)) {
        return ParameterTip(*parameter);
    }
    return link.width == 3
               ? "Right-click this line to move its function into the main processor's column."
               : "";
}

}  // namespace

std::string ToolTipFor(const CObj* object) {
    if (object == nullptr) {
        return {};
    }
    switch (object->Kind()) {
        case ObjKind::kFunction:
            return FunctionTip(*static_cast<const CFunction*>(object));
        case ObjKind::kParameter:
            return ParameterTip(*static_cast<const CParameter*>(object));
        case ObjKind::kLink:
            return LinkTip(*static_cast<const CLink*>(object));
        case ObjKind::kMemory:
            return static_cast<const CMemory*>(object)->shared == 1
                       ? "The shared memory, in use: parameters passed by reference go through it."
                         "\nClick it to leave it out."
                       : "The shared memory, left out.\nClick it to use it for the parameters "
                         "passed by reference.";
        case ObjKind::kProject: {
            const auto& processor = *static_cast<const CProject*>(object);
            const CFunction* slave = SlaveOf(processor);
            return (slave == nullptr ? std::string("The main processor")
                                     : "The processor of the slave " + slave->fname) +
                   ": it runs the functions listed in it as software.\nDrop a function here to "
                   "run it on this processor.";
        }
        default:
            return {};
    }
}

}  // namespace kestrova
