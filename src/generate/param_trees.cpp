/*
 * Turns the project model into trees of named nodes for the template processor. Each builder fills
 * the slot it is given and returns the next free one, so calls chain into siblings in template
 * order, while a group's contents hang from its child slot. BuildSystemTree nests projects, these
 * nest their outside functions, and these hold parameter and slave groups. The functions that
 * return a unique_ptr start from an empty tree and hand ownership to the caller.
 */
#include "generate/param_trees.h"

#include <algorithm>
#include <cmath>

#include "generate/tcl_word.h"
#include "model/model.h"

namespace kestrova {

std::string ToForwardSlashes(const std::string& path) {
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

// Replaces whatever the slot held with a new "parameter" node. The pairs are chained inside the
// node's child, so the returned slot is the one after the group, not after its last pair.
ParamSlot& BuildParameterGroup(const CParameter& parameter, ParamSlot& slot) {
    slot = std::make_unique<ParamNode>("parameter");
    ParamSlot* tail = &slot->child;
    tail = &MakePair("pname", parameter.pname, *tail);
    tail = &MakeIntPair("size", parameter.size, *tail);
    tail = &MakeIntPair("dir", parameter.link.dir, *tail);
    // The flag is the reverse of byvalue: a parameter passed by reference (byvalue 0) gets addr 1.
    tail = &MakeIntPair("addr", parameter.byvalue == 0 ? 1 : 0, *tail);
    tail = &MakeIntPair("asterix", parameter.asterix, *tail);
    tail = &MakeIntPair("pplace", parameter.pplace, *tail);
    // The elements a by-reference region holds: one when the program does not say.
    MakeIntPair("words", std::max(parameter.words, 1), *tail);
    return slot->next;
}

namespace {

// A slave processor's own group, then those of every slave processor below it: the ports of the
// system that bring their buses out.
ParamSlot& BuildSlaveGroups(const CFunction& function, ParamSlot& slot) {
    // Anything but a slave processor returns its slot untouched, and nothing below it is searched.
    ParamSlot* tail = &slot;
    if (function.hardware != 1 || function.onnios != 1) {
        return *tail;
    }
    *tail = std::make_unique<ParamNode>("slave");
    MakePair("sname", function.fname, (*tail)->child);
    tail = &(*tail)->next;
    if (function.subproject != nullptr) {
        for (const CFunction* f = function.subproject->functions; f != nullptr; f = f->next) {
            // The groups of lower slaves follow as siblings, not children: slave A whose
            // subproject holds slave B gives "slave" A, then "slave" B, in one flat list.
            tail = &BuildSlaveGroups(*f, *tail);
        }
    }
    return *tail;
}

}  // namespace

// Slave processors count too, since onnios is not looked at; functions inside their subprojects do
// not. BuildProjectTree applies the same test, so nbfunction equals its number of "function"
// groups.
int HardwareFunctionCount(const CProject& project) {
    int hardware = 0;
    for (const CFunction* f = project.functions; f != nullptr; f = f->next) {
        hardware += f->hardware == 1 ? 1 : 0;
    }
    return hardware;
}

// The pairs come first, then one group per parameter, then the slave groups, all as siblings in
// the one slot chain.
ParamSlot& BuildFunctionTree(const CFunction& function, ParamSlot& slot) {
    ParamSlot* tail = &slot;
    tail = &MakePair("fname", function.fname, *tail);
    tail = &MakeIntPair("number", function.number, *tail);
    tail = &MakeIntPair("fplace", function.fplace, *tail);
    tail = &MakeIntPair("onnios", function.onnios, *tail);
    tail = &MakeIntPair("subsystem", function.IsSubsystem() ? 1 : 0, *tail);
    // The function's own value serves only when it belongs to no project.
    const int sharedram = function.project != nullptr ? function.project->sharedram
                                                      : function.sharedram;
    tail = &MakeIntPair("sharedram", sharedram, *tail);
    int all = 0;
    int out = 0;
    int in = 0;
    for (const CParameter* p = function.parameters; p != nullptr; p = p->next) {
        ++all;
        // Direction 1 counts as input only, 2 as output only, and any other value as both.
        // Parameters with directions 1, 2 and 3 give nbout 2, nbin 2 and nbparameter 3, so the
        // first two need not add up to the third.
        out += p->link.dir != 1 ? 1 : 0;
        in += p->link.dir != 2 ? 1 : 0;
    }
    tail = &MakeIntPair("nbout", out, *tail);
    tail = &MakeIntPair("nbin", in, *tail);
    tail = &MakeIntPair("nbparameter", all, *tail);
    for (const CParameter* p = function.parameters; p != nullptr; p = p->next) {
        tail = &BuildParameterGroup(*p, *tail);
    }
    return BuildSlaveGroups(function, *tail);
}

// Functions that stay in the processor's software get no group and leave no gap: the tail moves on
// only after a node has been added.
ParamSlot& BuildProjectTree(const CProject& project, ParamSlot& slot) {
    ParamSlot* tail = &slot;
    tail = &MakePair("version", project.version, *tail);
    tail = &MakeIntPair("nbfunction", HardwareFunctionCount(project), *tail);
    tail = &MakePair("vhdl_dir", ToForwardSlashes(project.vhdl_dir), *tail);
    tail = &MakePair("tcl_vhdl_dir", TclWord(project.vhdl_dir), *tail);
    tail = &MakeIntPair("sharedram", project.sharedram, *tail);
    tail = &MakePair("projname", project.projname, *tail);
    for (const CFunction* f = project.functions; f != nullptr; f = f->next) {
        if (f->hardware == 1) {
            *tail = std::make_unique<ParamNode>("function");
            // The returned slot is dropped on purpose: it lies inside the group, while the next
            // function goes beside it.
            BuildFunctionTree(*f, (*tail)->child);
            tail = &(*tail)->next;
        }
    }
    return *tail;
}

std::unique_ptr<ParamNode> BuildMuxTree(int nb, int size) {
    std::unique_ptr<ParamNode> tree;
    // The inner call runs first and its returned slot takes size, which puts nb ahead of it.
    MakeIntPair("size", size, MakeIntPair("nb", nb, tree));
    return tree;
}

// Widens nb2 by one when 2 to the power of nb2 does not exceed the inputs. Three hardware
// functions make 4 inputs: nb2 2 gives 4 <= 4 and becomes 3, while nb2 3 gives 8 and stays. At
// most one is added, so nb2 must come from the model nearly right.
std::unique_ptr<ParamNode> BuildProjectMuxTree(const CProject& project) {
    const int inputs = HardwareFunctionCount(project) + 1;
    // 2 to the power of nb2 in floating point: exact for every int exponent, no overflow, and a
    // negative nb2 (never made by the model) still gives a defined answer.
    const bool grows = std::ldexp(1.0, project.nb2) <= static_cast<double>(inputs);
    std::unique_ptr<ParamNode> tree;
    ParamSlot* tail = &MakeIntPair("nb", inputs, tree);
    tail = &MakeIntPair("nb2", project.nb2 + (grows ? 1 : 0), *tail);
    MakeIntPair("size", 16, *tail);
    return tree;
}

// The closing pairs describe the root and sit at top level beside the "project" groups; without
// any project they start the tree.
std::unique_ptr<ParamNode> BuildSystemTree(const CProject& root) {
    std::unique_ptr<ParamNode> tree;
    ParamSlot* tail = &tree;
    for (CProject* project : SystemProjects(root)) {
        *tail = std::make_unique<ParamNode>("project");
        BuildProjectTree(*project, (*tail)->child);
        tail = &(*tail)->next;
    }
    tail = &MakePair("vhdl_dir", ToForwardSlashes(root.vhdl_dir), *tail);
    tail = &MakePair("tcl_vhdl_dir", TclWord(root.vhdl_dir), *tail);
    MakeIntPair("sharedram", root.sharedram, *tail);
    return tree;
}

// The slot after fscript is where the function tree starts, so both share one level and templates
// reach the function's names without entering a group.
std::unique_ptr<ParamNode> BuildScriptTree(const std::string& script, const CFunction& function) {
    std::unique_ptr<ParamNode> tree;
    BuildFunctionTree(function, MakePair("fscript", script, tree));
    return tree;
}

// As in BuildScriptTree, the project's names stand at top level here, not inside a "project" group
// as in the system tree.
std::unique_ptr<ParamNode> BuildProcessorTree(const CProject& project) {
    std::unique_ptr<ParamNode> tree;
    BuildProjectTree(project, MakePair("filename", "nios", tree));
    return tree;
}

}  // namespace kestrova
