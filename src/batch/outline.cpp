/*
 * Builds the outline of a document as one string, which the helpers extend through a reference;
 * nothing is printed here. AppendProject and AppendFunction call each other, so nested
 * sub-projects turn into deeper indentation. The document is only read.
 */
#include "batch/outline.h"

#include "document/document.h"
#include "model/model.h"

namespace kestrova::batch {

namespace {

// Two spaces a level. The level must not be negative, since the cast would turn it into a huge
// length.
std::string Indent(int level) { return std::string(static_cast<size_t>(level) * 2, ' '); }

// 3 is the sum of 1 and 2, in and out together. Other values, 0 included, still give a text, so
// the result is never null.
const char* DirectionName(int dir) {
    switch (dir) {
        case 1:
            return "in";
        case 2:
            return "out";
        case 3:
            return "in and out";
        default:
            return "no direction";
    }
}

// The hardware field decides first, so onnios matters only when hardware is not 0. The software
// wording depends on the project that holds the function.
const char* PlacementName(const CFunction& function, const CProject& project) {
    if (function.hardware == 0) {
        return project.IsRoot() ? "software of the main processor" : "software of this processor";
    }
    return function.onnios == 0 ? "hardware block" : "slave processor";
}

// A slave's sub-project is named after its function only once directories are prepared, so the
// function's name is shown.
void AppendProject(std::string& out, const CProject& project, const std::string& name, int level);

// At level 2, a parameter n with dir 1, passed by value and no pointer, gives "    n: in, by
// value".
void AppendParameter(std::string& out, const CParameter& parameter, int level) {
    out += Indent(level) + parameter.pname + ": " + DirectionName(parameter.link.dir) + ", " +
           (parameter.byvalue ? "by value" : "by reference") +
           (parameter.asterix ? ", pointer" : "") + "\n";
}

void AppendFunction(std::string& out, const CFunction& function, const CProject& project,
                    int level) {
    out += Indent(level) + function.fname + ": " + PlacementName(function, project) + "\n";
    for (const CParameter* p = function.parameters; p != nullptr; p = p->next) {
        AppendParameter(out, *p, level + 1);
    }
    // A sub-project stands at the same level as the parameters of its function: with the root at
    // 0, its functions are at 1, their parameters and sub-projects at 2.
    if (function.IsSubsystem()) {
        AppendProject(out, *function.subproject, function.fname, level + 1);
    }
}

void AppendProject(std::string& out, const CProject& project, const std::string& name, int level) {
    out += Indent(level) + "processor " + name;
    out += project.IsRoot() ? " (main)\n" : "\n";
    if (project.functions == nullptr) {
        out += Indent(level + 1) + "no functions\n";
    }
    for (const CFunction* f = project.functions; f != nullptr; f = f->next) {
        AppendFunction(out, *f, project, level + 1);
    }
}

}  // namespace

std::string SystemOutline(const CKestrova2Doc& document) {
    if (!document.project) {
        return "no project open\n";
    }
    std::string out = "C file: " + document.project->c_file + "\n";
    // The main project is shown as "root" whatever its projname holds.
    AppendProject(out, *document.project, "root", 0);
    // A document without a memory object counts as not shared.
    const bool shared = document.memory && document.memory->shared;
    out += std::string("shared memory: ") + (shared ? "yes" : "no") + "\n";
    return out;
}

}  // namespace kestrova::batch
