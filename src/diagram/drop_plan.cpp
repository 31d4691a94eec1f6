#include "diagram/drop_plan.h"

#include "diagram/change_names.h"
#include "diagram/placement_check.h"
#include "model/model.h"

namespace kestrova {

DropPlan PlanDrop(CFunction& dragged, CObj* target) {
    DropPlan plan;
    if (target == nullptr) {
        plan.kind = DropPlan::Kind::kToHardware;
        plan.checked = dragged.hardware == 0;
        plan.onSlave = dragged.onnios == 1;
    } else if (target->IsKindOf(ObjKind::kFunction)) {
        plan.kind = DropPlan::Kind::kOntoFunction;
        plan.onto = static_cast<CFunction*>(target);
        plan.checked = plan.onto->hardware == 1 && plan.onto->onnios == 1;
        plan.onSlave = dragged.onnios == 1;
    } else if (target->IsKindOf(ObjKind::kProject)) {
        plan.kind = DropPlan::Kind::kOntoProcessor;
        plan.processor = static_cast<CProject*>(target);
    }
    return plan;
}

namespace {

// Whether the model's operation would move anything, by the same rules it follows.
bool Acts(const CFunction& dragged, const DropPlan& plan) {
    switch (plan.kind) {
        case DropPlan::Kind::kToHardware:
            return dragged.hardware == 0;
        case DropPlan::Kind::kOntoFunction:
            if (plan.onto->hardware == 0) {
                return !dragged.IsSubsystem() && plan.onto->project != nullptr;
            }
            return plan.onto->onnios == 1 && !dragged.Contains(plan.onto);
        case DropPlan::Kind::kOntoProcessor:
            return !dragged.IsSubsystem() && dragged.subproject != plan.processor &&
                   !(dragged.project == plan.processor && dragged.hardware == 0);
        case DropPlan::Kind::kNothing:
            break;
    }
    return false;
}

std::string Describe(const CFunction& dragged, const DropPlan& plan) {
    switch (plan.kind) {
        case DropPlan::Kind::kToHardware:
            return MoveToHardwareDescription(dragged);
        case DropPlan::Kind::kOntoFunction:
            return MoveOntoDescription(dragged, *plan.onto);
        case DropPlan::Kind::kOntoProcessor:
            return MoveToProcessorDescription(dragged, *plan.processor);
        case DropPlan::Kind::kNothing:
            break;
    }
    return {};
}

}  // namespace

DropPreview PreviewDrop(CFunction& dragged, CObj* target) {
    const DropPlan plan = PlanDrop(dragged, target);
    DropPreview preview;
    preview.description = Describe(dragged, plan);
    if (plan.onto != nullptr) {
        preview.target = plan.onto->rect;
    } else if (plan.processor != nullptr) {
        preview.target = plan.processor->rect;
    }
    preview.acts = Acts(dragged, plan);
    if (preview.acts && plan.checked) {
        preview.obstacle = PlacementObstacle(dragged, plan.onSlave);
        preview.acts = preview.obstacle.empty();
    }
    return preview;
}

bool DropOnProcessor(CFunction& function, CProject& target) {
    if (function.IsSubsystem() || function.subproject == &target) {
        return false;
    }
    delete function.subproject;
    function.subproject = nullptr;
    if (function.project != &target) {
        target.AddFunction(&function);
    }
    function.hardware = 0;
    function.onnios = 0;
    function.link.visible = 0;
    for (CParameter* parameter = function.parameters; parameter != nullptr;
         parameter = parameter->next) {
        parameter->visible = 0;
        parameter->link.visible = 0;
    }
    return true;
}

}  // namespace kestrova
