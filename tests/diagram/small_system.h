// A small system whose geometry is set by hand as the layout would set it, shared by the tests
// of the gestures and of the context menu:
//
//   root box (50,40)-(150,117): show, calc            memory (20,147)-(70,186)
//   column x 190: filter  hardware block, parameters a (by value) and b (pointer, by reference)
//                 ctl     slave running step in its processor box, using the hardware block dsp
//                 idle    slave with an empty processor box
#pragma once

#include <memory>
#include <string>

#include "document/kestrova2_doc.h"
#include "model/model.h"
#include "support/model_builders.h"

namespace kestrova::small_system {

inline CFunction* AddFunction(CProject& project, const std::string& name, int hardware, Rect rect) {
    CFunction* function = testing::Function(project, name, hardware);
    function->rect = rect;
    return function;
}

inline void SetLink(CLink& link, Point start, int middlex, Point end) {
    link.start = start;
    link.middlex = middlex;
    link.end = end;
    link.visible = 1;
}

inline CParameter* AddParameter(CFunction& function, const std::string& name, int pointer,
                                Rect namerect, int modeLeft) {
    auto* parameter = new CParameter;
    parameter->pname = name;
    parameter->asterix = pointer;
    parameter->byvalue = 1 - pointer;
    parameter->link.editable = pointer;
    parameter->link.dir = pointer ? 3 : 1;
    parameter->pplace = ++function.nbparameter;
    parameter->namerect = namerect;
    parameter->moderect = {modeLeft, namerect.top, namerect.right, namerect.bottom};
    parameter->visible = 1;
    function.AppendParameter(parameter);
    return parameter;
}

inline CProject* AddSlave(CFunction& function, Rect box) {
    function.onnios = 1;
    function.subproject = new CProject;
    function.subproject->rect = box;
    return function.subproject;
}

struct System {
    System() {
        document.project = std::make_unique<CProject>();
        document.memory = std::make_unique<CMemory>();
        root = document.project.get();
        root->projname = "root";
        root->rect = {50, 40, 150, 117};
        document.memory->rect = {20, 147, 70, 186};
        show = AddFunction(*root, "show", 0, {50, 63, 150, 80});
        calc = AddFunction(*root, "calc", 0, {50, 80, 150, 97});

        filter = AddFunction(*root, "filter", 1, {190, 50, 260, 100});
        SetLink(filter->link, {150, 78}, 170, {190, 75});
        a = AddParameter(*filter, "a", 0, {310, 50, 360, 66}, 330);
        SetLink(a->link, {260, 55}, 300, {310, 58});
        b = AddParameter(*filter, "b", 1, {310, 76, 370, 92}, 330);
        SetLink(b->link, {260, 95}, 270, {310, 84});

        ctl = AddFunction(*root, "ctl", 1, {190, 110, 260, 190});
        SetLink(ctl->link, {150, 78}, 170, {190, 150});
        CProject* sub = AddSlave(*ctl, {190, 150, 260, 187});
        step = AddFunction(*sub, "step", 0, {190, 160, 260, 177});
        dsp = AddFunction(*sub, "dsp", 1, {310, 200, 370, 240});
        SetLink(dsp->link, {225, 190}, 0, {310, 220});

        idle = AddFunction(*root, "idle", 1, {190, 250, 260, 313});
        SetLink(idle->link, {150, 78}, 170, {190, 281});
        AddSlave(*idle, {190, 290, 260, 313});
    }

    CKestrova2Doc document;
    CProject* root;
    CFunction* show;
    CFunction* calc;
    CFunction* filter;
    CParameter* a;
    CParameter* b;
    CFunction* ctl;
    CFunction* step;
    CFunction* dsp;
    CFunction* idle;
};

// The placement in one line: "name:hw" a hardware block, "name:nios{...}" a slave and what its
// processor holds; parameters as name, "&" when by reference, and the direction.
inline std::string Describe(const CProject& project);

inline std::string Describe(const CFunction& function) {
    std::string text = function.fname;
    if (function.hardware == 1) {
        text += function.onnios == 1 ? ":nios" : ":hw";
    }
    if (function.subproject != nullptr) {
        text += Describe(*function.subproject);
    }
    if (function.parameters != nullptr) {
        text += "(";
        for (const CParameter* p = function.parameters; p != nullptr; p = p->next) {
            text += p->pname + (p->byvalue ? "" : "&") + std::to_string(p->link.dir) +
                    (p->next != nullptr ? " " : "");
        }
        text += ")";
    }
    return text;
}

inline std::string Describe(const CProject& project) {
    std::string text = "{";
    for (const CFunction* f = project.functions; f != nullptr; f = f->next) {
        text += Describe(*f) + (f->next != nullptr ? " " : "");
    }
    return text + "}";
}

inline std::string Describe(const System& system) {
    return Describe(*system.root) + " memory:" + (system.document.memory->shared ? "yes" : "no");
}

inline const std::string kInitial =
    "{show calc filter:hw(a1 b&3) ctl:nios{step dsp:hw} idle:nios{}} memory:no";

// Diagram points on each object, away from every other one.
constexpr Point kEmpty{400, 300};
constexpr Point kShow{100, 70};
constexpr Point kCalc{100, 90};
constexpr Point kRootBox{100, 110};
constexpr Point kFilter{220, 60};
constexpr Point kCtl{220, 120};
constexpr Point kCtlBox{220, 155};
constexpr Point kStep{220, 168};
constexpr Point kDsp{340, 210};
constexpr Point kIdle{220, 260};
constexpr Point kIdleBox{220, 300};
constexpr Point kMemory{40, 160};
constexpr Point kModeA{340, 58};
constexpr Point kModeB{350, 84};
constexpr Point kLinkA{280, 56};
constexpr Point kLinkB{290, 86};
constexpr Point kLinkFilter{180, 75};
constexpr Point kLinkDsp{280, 220};

}  // namespace kestrova::small_system
