#include "diagram/context_menu.h"

#include "diagram/change_names.h"
#include "diagram/drop_plan.h"
#include "diagram/gesture_controller.h"
#include "diagram/placement_check.h"
#include "model/model.h"

namespace kestrova {

namespace {

using Kind = MenuChoice::Kind;

constexpr const char* kMoveSubmenu = "&Move to processor";
constexpr const char* kDirectionSubmenu = "&Direction";

Point Center(const Rect& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The gestures' clicks, pressed and released in the middle of the box they need.
bool ClickAt(CObj& object, const Rect& box) {
    const Point at = Center(box);
    return object.Click(at.x, at.y, at.x, at.y) == 1;
}

bool IsLive(const CObj* object) {
    for (CObj* live : ObjectList) {
        if (live == object) {
            return true;
        }
    }
    return false;
}

std::string RunsFunctions(const CFunction& function) {
    return function.fname + " runs functions of its own: move them off it first";
}

// Every slave processor in the diagram's order, those inside slaves after their slave. Walked
// with a stack of its own, as every walk of the model is: nesting may be deep.
std::vector<const CFunction*> CollectSlaves(const CProject* root) {
    std::vector<const CFunction*> slaves;
    std::vector<const CFunction*> next{root != nullptr ? root->functions : nullptr};
    while (!next.empty()) {
        const CFunction* f = next.back();
        next.pop_back();
        if (f == nullptr) {
            continue;
        }
        next.push_back(f->next);
        if (f->hardware == 1 && f->onnios == 1 && f->subproject != nullptr) {
            slaves.push_back(f);
            next.push_back(f->subproject->functions);  // taken before the siblings
        }
    }
    return slaves;
}

const CProject* RootOf(const CFunction& function) {
    const CProject* project = function.project;
    for (const CFunction* slave = project != nullptr ? SlaveOf(*project) : nullptr;
         slave != nullptr && slave->project != nullptr; slave = SlaveOf(*slave->project)) {
        project = slave->project;
    }
    return project;
}

MenuChoice Make(Kind kind, std::string submenu, std::string text) {
    MenuChoice choice;
    choice.kind = kind;
    choice.submenu = std::move(submenu);
    choice.text = std::move(text);
    return choice;
}

MenuChoice MoveChoice(const CFunction& function, CProject* processor, std::string text) {
    MenuChoice choice = Make(Kind::kMoveToProcessor, kMoveSubmenu, std::move(text));
    choice.processor = processor;
    choice.checked = function.hardware == 0 && function.project == processor;
    choice.enabled = !function.IsSubsystem() && function.subproject != processor;
    if (function.IsSubsystem()) {
        choice.why = RunsFunctions(function);
    }
    return choice;
}

std::vector<MenuChoice> FunctionChoices(const CFunction& function) {
    const bool software = function.hardware == 0;
    const bool slave = !software && function.onnios == 1;
    std::vector<MenuChoice> choices;

    MenuChoice toSoftware = Make(Kind::kSoftware, "", "&Software");
    toSoftware.checked = software;
    toSoftware.enabled = software || !function.IsSubsystem();
    if (!toSoftware.enabled) {
        toSoftware.why = RunsFunctions(function);
    }
    choices.push_back(toSoftware);

    MenuChoice toBlock = Make(Kind::kHardwareBlock, "", "&Hardware block");
    toBlock.checked = !software && !slave;
    if (software) {
        toBlock.why = PlacementObstacle(function, false);
    } else if (slave && function.IsSubsystem()) {
        toBlock.why = RunsFunctions(function);
    }
    toBlock.enabled = toBlock.why.empty();
    choices.push_back(toBlock);

    MenuChoice toSlave = Make(Kind::kSlaveProcessor, "", "S&lave processor");
    toSlave.checked = slave;
    if (!slave) {
        toSlave.why = PlacementObstacle(function, true);
    }
    toSlave.enabled = toSlave.why.empty();
    choices.push_back(toSlave);

    const CProject* root = RootOf(function);
    choices.push_back(MoveChoice(function, const_cast<CProject*>(root), "the main processor"));
    for (const CFunction* other : CollectSlaves(root)) {
        if (other != &function && !function.Contains(other)) {
            choices.push_back(MoveChoice(function, other->subproject, other->fname));
        }
    }
    return choices;
}

std::vector<MenuChoice> ParameterChoices(const CParameter& parameter) {
    const bool pointer = parameter.asterix == 1;
    const std::string notPointer = parameter.pname + " is not a pointer: it is passed by value";
    MenuChoice byValue = Make(Kind::kByValue, "", "Pass by &value");
    byValue.checked = parameter.byvalue == 1;
    MenuChoice byReference = Make(Kind::kByReference, "", "Pass by &reference");
    byReference.checked = parameter.byvalue == 0;
    std::vector<MenuChoice> choices{byValue, byReference};
    for (int direction = 1; direction <= 3; ++direction) {
        MenuChoice choice = Make(Kind::kDirection, kDirectionSubmenu, DirectionName(direction));
        choice.direction = direction;
        choice.checked = parameter.link.dir == direction;
        choice.enabled = parameter.link.editable == 1;
        if (!choice.enabled) {
            choice.why = parameter.pname + " is not a pointer: it only goes in";
        }
        choices.push_back(choice);
    }
    for (MenuChoice& choice : choices) {
        if (!pointer && choice.kind != Kind::kDirection) {
            choice.enabled = false;
            choice.why = notPointer;
        }
    }
    return choices;
}

bool ChooseForFunction(DiagramGestures& gestures, CFunction& function, const MenuChoice& choice) {
    if (choice.checked) {
        return false;
    }
    switch (choice.kind) {
        case Kind::kSoftware:
            return function.project != nullptr &&
                   gestures.ApplyChange(
                       [&] { return DropOnProcessor(function, *function.project); },
                       [&] { return MoveToProcessorDescription(function, *function.project); });
        case Kind::kHardwareBlock:
            if (function.hardware == 1) {
                return gestures.ApplyChange([&] { return ClickAt(function, function.rect); },
                                            [&] { return ClickDescription(function); });
            }
            // Software inside a slave may still carry the mark of the slave it was.
            if (RefusePlacement(function, false)) {
                return false;
            }
            return WarnedIfPlaced(function, gestures.ApplyChange(
                [&] {
                    function.onnios = 0;
                    return function.MakeHardware() == 1;
                },
                [&] { return MoveToHardwareDescription(function); }));
        case Kind::kSlaveProcessor:
            if (RefusePlacement(function, true)) {
                return false;
            }
            return WarnedIfPlaced(function, gestures.ApplyChange(
                [&] {
                    function.onnios = 0;  // the click below makes it a slave, with its processor
                    return function.MakeHardware() == 1 && ClickAt(function, function.rect);
                },
                [&] { return ClickDescription(function); }));
        case Kind::kMoveToProcessor:
            return choice.processor != nullptr && IsLive(choice.processor) &&
                   gestures.ApplyChange(
                       [&] { return DropOnProcessor(function, *choice.processor); },
                       [&] { return MoveToProcessorDescription(function, *choice.processor); });
        default:
            return false;
    }
}

bool ChooseForParameter(DiagramGestures& gestures, CParameter& parameter,
                        const MenuChoice& choice) {
    if (choice.checked) {
        return false;
    }
    if (choice.kind == Kind::kDirection) {
        CLink& link = parameter.link;
        return gestures.ApplyChange(
            [&] {
                // A click turns the direction on by one: at most three reach any of them.
                bool clicked = false;
                for (int i = 0; i < 3 && link.dir != choice.direction; ++i) {
                    clicked = link.Click(0, 0, 0, 0) == 1 || clicked;
                }
                return clicked;
            },
            [&] { return ClickDescription(link); });
    }
    return gestures.ApplyChange([&] { return ClickAt(parameter, parameter.moderect); },
                                [&] { return ClickDescription(parameter); });
}

}  // namespace

CObj* MenuSubject(CObj* object) {
    if (object == nullptr) {
        return nullptr;
    }
    switch (object->Kind()) {
        case ObjKind::kFunction:
        case ObjKind::kParameter:
        case ObjKind::kMemory:
            return object;
        case ObjKind::kLink:
            return const_cast<CParameter*>(ParameterOf(*static_cast<CLink*>(object)));
        default:
            return nullptr;
    }
}

std::vector<MenuChoice> MenuChoicesFor(CObj* subject) {
    if (subject == nullptr) {
        return {};
    }
    switch (subject->Kind()) {
        case ObjKind::kFunction:
            return FunctionChoices(*static_cast<CFunction*>(subject));
        case ObjKind::kParameter:
            return ParameterChoices(*static_cast<CParameter*>(subject));
        case ObjKind::kMemory: {
            MenuChoice shared = Make(Kind::kSharedMemory, "", "&Use the shared memory");
            shared.checked = static_cast<CMemory*>(subject)->shared == 1;
            return {shared};
        }
        default:
            return {};
    }
}

namespace {

// The kind of object each choice is for: an object rebuilt at the same address since the menu
// was made is not taken for another.
ObjKind SubjectKind(MenuChoice::Kind kind) {
    switch (kind) {
        case Kind::kByValue:
        case Kind::kByReference:
        case Kind::kDirection:
            return ObjKind::kParameter;
        case Kind::kSharedMemory:
            return ObjKind::kMemory;
        default:
            return ObjKind::kFunction;
    }
}

}  // namespace

bool Choose(DiagramGestures& gestures, CObj* subject, const MenuChoice& choice) {
    if (!choice.enabled || !IsLive(subject) || !subject->IsKindOf(SubjectKind(choice.kind))) {
        return false;
    }
    switch (subject->Kind()) {
        case ObjKind::kFunction:
            return ChooseForFunction(gestures, *static_cast<CFunction*>(subject), choice);
        case ObjKind::kParameter:
            return ChooseForParameter(gestures, *static_cast<CParameter*>(subject), choice);
        case ObjKind::kMemory: {
            auto& memory = *static_cast<CMemory*>(subject);
            return choice.kind == Kind::kSharedMemory &&
                   gestures.ApplyChange([&] { return ClickAt(memory, memory.rect); },
                                        [&] { return ClickDescription(memory); });
        }
        default:
            return false;
    }
}

}  // namespace kestrova
