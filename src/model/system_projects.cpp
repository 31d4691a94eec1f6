#include "model/system_projects.h"

#include <unordered_set>

#include "model/function.h"
#include "model/project.h"

namespace kestrova {

namespace {

// Iterative, like every walk of the model, so that deep nesting cannot exhaust the stack.
std::unordered_set<const CProject*> ProjectsBelow(const CProject& root) {
    std::unordered_set<const CProject*> found{&root};
    std::vector<const CProject*> pending{&root};
    while (!pending.empty()) {
        const CProject* project = pending.back();
        pending.pop_back();
        for (const CFunction* f = project->functions; f != nullptr; f = f->next) {
            if (f->subproject != nullptr && found.insert(f->subproject).second) {
                pending.push_back(f->subproject);
            }
        }
    }
    return found;
}

}  // namespace

std::vector<CProject*> SystemProjects(const CProject& root) {
    const std::unordered_set<const CProject*> system = ProjectsBelow(root);
    std::vector<CProject*> projects;
    for (CProject* q = ProjectList.First(); q != nullptr; q = q->nextproject) {
        if (q->functions != nullptr && system.count(q) != 0) {
            projects.push_back(q);
        }
    }
    return projects;
}

CFunction* OwnerOf(const CProject& project) {
    if (project.parent == nullptr) {
        return nullptr;
    }
    for (CFunction* f = project.parent->functions; f != nullptr; f = f->next) {
        if (f->subproject == &project) {
            return f;
        }
    }
    return nullptr;
}

}  // namespace kestrova
