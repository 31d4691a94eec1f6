/*
 * Maintains the list of live projects and each project's chain of functions. Constructor and
 * destructor link the project into ProjectList and out of it, and the project deletes the
 * functions still in its chain.
 */
#include "model/project.h"

#include "model/function.h"

namespace kestrova {

ProjectRegistry ProjectList;

CProject::CProject() {
    visible = 1;
    nextproject = ProjectList.head_;
    if (nextproject != nullptr) {
        nextproject->prevproject = this;
    }
    ProjectList.head_ = this;
}

CProject::~CProject() {
    if (prevproject != nullptr) {
        prevproject->nextproject = nextproject;
    } else {
        ProjectList.head_ = nextproject;
    }
    if (nextproject != nullptr) {
        nextproject->prevproject = prevproject;
    }
    CFunction* function = functions;
    while (function != nullptr) {
        // Read before the delete, since next goes with the function.
        CFunction* following = function->next;
        delete function;
        function = following;
    }
}

int CProject::HitTest(int x, int y) {
    if (!rect.Contains(x, y)) {
        return 0;
    }
    for (CFunction* f = functions; f != nullptr; f = f->next) {
        if (f->HitTest(x, y)) {
            // A function inside the box takes the hit, so the project answers only for its free
            // area.
            return 0;
        }
    }
    return 1;
}

int CProject::AddFunction(CFunction* function) {
    // Detach runs while next and project still describe the function's old place; both are
    // overwritten below.
    function->Detach();
    CFunction** tail = &functions;
    while (*tail != nullptr) {
        tail = &(*tail)->next;
    }
    *tail = function;
    function->next = nullptr;
    function->project = this;
    ++nbfunction;
    return 1;
}

// Unlinks without deleting; a function not in the chain leaves the count unchanged.
int CProject::RemoveFunction(CFunction* function) {
    for (CFunction** link = &functions; *link != nullptr; link = &(*link)->next) {
        if (*link == function) {
            *link = function->next;
            --nbfunction;
            break;
        }
    }
    return nbfunction;
}

}  // namespace kestrova
