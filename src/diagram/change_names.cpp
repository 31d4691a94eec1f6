#include "diagram/change_names.h"

#include "model/model.h"

namespace kestrova {

const CFunction* SlaveOf(const CProject& processor) {
    for (CObj* object : ObjectList) {
        if (object->IsKindOf(ObjKind::kFunction) &&
            static_cast<CFunction*>(object)->subproject == &processor) {
            return static_cast<CFunction*>(object);
        }
    }
    return nullptr;
}

// A slave's processor is named after the slave whatever its project's fields say: they are set
// only when the project's directories are prepared.
std::string ProcessorName(const CProject& processor) {
    const CFunction* slave = SlaveOf(processor);
    return slave == nullptr ? std::string("the main processor") : "the processor " + slave->fname;
}

const CParameter* ParameterOf(const CLink& link) {
    for (CObj* object : ObjectList) {
        if (object->IsKindOf(ObjKind::kParameter) &&
            &static_cast<CParameter*>(object)->link == &link) {
            return static_cast<CParameter*>(object);
        }
    }
    return nullptr;
}

std::string DirectionName(int direction) {
    static const char* const kDirections[] = {"in", "out", "in and out"};
    return direction >= 1 && direction <= 3 ? kDirections[direction - 1] : "";
}

std::string ClickDescription(const CObj& target) {
    switch (target.Kind()) {
        case ObjKind::kFunction: {
            const auto& function = static_cast<const CFunction&>(target);
            return "Make " + function.fname +
                   (function.onnios == 1 ? " a slave processor" : " a hardware block");
        }
        case ObjKind::kParameter: {
            const auto& parameter = static_cast<const CParameter&>(target);
            return "Pass " + parameter.pname +
                   (parameter.byvalue == 1 ? " by value" : " by reference");
        }
        case ObjKind::kLink: {
            const auto& link = static_cast<const CLink&>(target);
            const std::string direction = DirectionName(link.dir);
            const CParameter* parameter = ParameterOf(link);
            const std::string whose = parameter != nullptr ? parameter->pname + "'s direction"
                                                           : std::string("a direction");
            return direction.empty() ? "Change " + whose : "Make " + whose + " " + direction;
        }
        case ObjKind::kMemory:
            return static_cast<const CMemory&>(target).shared == 1
                       ? std::string("Use the shared memory")
                       : std::string("Leave the shared memory out");
        default:
            return "Change the diagram";
    }
}

std::string MoveToHardwareDescription(const CFunction& function) {
    return "Move " + function.fname + " to hardware";
}

std::string MoveOntoDescription(const CFunction& function, const CFunction& onto) {
    return "Move " + function.fname + " onto " + onto.fname;
}

std::string MoveToProcessorDescription(const CFunction& function, const CProject& processor) {
    return "Move " + function.fname + " to " + ProcessorName(processor);
}

std::string MoveToMainColumnDescription(const CLink& link) {
    for (CObj* object : ObjectList) {
        if (object->IsKindOf(ObjKind::kFunction) &&
            &static_cast<CFunction*>(object)->link == &link) {
            return "Move " + static_cast<CFunction*>(object)->fname + " to the main column";
        }
    }
    return "Move a block to the main column";
}

}  // namespace kestrova
