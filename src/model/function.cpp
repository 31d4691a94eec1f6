#include "model/function.h"

#include "model/parameter.h"
#include "model/project.h"

namespace kestrova {

CFunction::CFunction() { visible = 1; }

CFunction::~CFunction() {
    CParameter* parameter = parameters;
    while (parameter != nullptr) {
        CParameter* following = parameter->next;
        delete parameter;
        parameter = following;
    }
    delete subproject;
}

void CFunction::AppendParameter(CParameter* parameter) {
    CParameter** tail = &parameters;
    while (*tail != nullptr) {
        tail = &(*tail)->next;
    }
    *tail = parameter;
    parameter->next = nullptr;
}

void CFunction::DeleteSubproject() {
    delete subproject;
    subproject = nullptr;
}

int CFunction::Click(int x1, int y1, int x2, int y2) {
    if (hardware != 1 || !rect.Contains(x1, y1) || !rect.Contains(x2, y2) || IsSubsystem()) {
        return 0;
    }
    onnios = 1 - onnios;
    if (onnios == 1 && subproject == nullptr) {
        subproject = new CProject;
    } else if (onnios == 0 && subproject != nullptr) {
        DeleteSubproject();
    }
    return 1;
}

int CFunction::HitTest(int x, int y) {
    if (!rect.Contains(x, y)) {
        return 0;
    }
    if (IsSubsystem() && subproject->rect.Contains(x, y)) {
        return 0;
    }
    return 1;
}

int CFunction::Detach() {
    if (project != nullptr) {
        project->RemoveFunction(this);
    }
    next = nullptr;
    project = nullptr;
    return 1;
}

int CFunction::IsSubsystem() const { return subproject != nullptr && subproject->nbfunction != 0; }

int CFunction::Contains(const CFunction* other) const {
    if (!IsSubsystem()) {
        return 0;
    }
    for (const CFunction* f = subproject->functions; f != nullptr; f = f->next) {
        if (f == other || f->Contains(other)) {
            return 1;
        }
    }
    return 0;
}

std::string CFunction::FileVariablesSentence() const {
    if (file_variables.empty()) {
        return {};
    }
    std::string names;
    for (const std::string& name : file_variables) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return fname + " uses the file-scope variable" + (file_variables.size() == 1 ? " " : "s ") +
           names + ", which it does not share with the rest of the program outside its processor";
}

std::string CFunction::FileVariablesWarning() const {
    return file_variables.empty() ? std::string() : "WARNING:  " + FileVariablesSentence();
}

int CFunction::MakeHardware() {
    hardware = 1;
    return 1;
}

void CFunction::DropOnto(CFunction* dragged) {
    if (hardware == 0) {
        DropOntoSoftware(dragged);
    } else {
        DropOntoSlave(dragged);
    }
}

// The dragged function becomes software of the same processor as this one.
void CFunction::DropOntoSoftware(CFunction* dragged) {
    if (dragged->IsSubsystem() || project == nullptr) {
        return;
    }
    dragged->DeleteSubproject();
    dragged->Detach();
    project->AddFunction(dragged);
    if (project->IsRoot()) {
        dragged->onnios = 0;
    }
    dragged->hardware = 0;
    for (CParameter* p = dragged->parameters; p != nullptr; p = p->next) {
        p->visible = 0;
        p->link.visible = 0;
    }
}

// The dragged function goes onto the slave processor that this function stands for.
void CFunction::DropOntoSlave(CFunction* dragged) {
    if (dragged->Contains(this) || onnios == 0) {
        return;
    }
    dragged->Detach();
    dragged->hardware = 1;
    onnios = 1;
    if (!IsSubsystem()) {
        DeleteSubproject();
        subproject = new CProject;
    }
    subproject->AddFunction(dragged);
}

}  // namespace kestrova
