// The program's facts noted in the model, where the diagram shows them and the generators use
// them.
#include <algorithm>
#include <climits>

#include "cfront/cfront.h"
#include "cfront/parameter_shape.h"
#include "cfront/program_facts.h"
#include "model/function.h"
#include "model/parameter.h"
#include "model/project.h"

namespace kestrova {

namespace {

void Forget(CFunction& function) {
    function.outside_obstacles.clear();
    function.slave_obstacles.clear();
    function.file_variables.clear();
    for (CParameter* parameter = function.parameters; parameter != nullptr;
         parameter = parameter->next) {
        parameter->words = 0;
    }
}

// The model's parameters are the definition's, in its order; one that no longer matches by name
// (the file changed since the project was saved) learns nothing.
void Note(CFunction& function, const CProgram& program, const ProgramFacts& facts) {
    const CFuncDef* definition = facts.Find(function.fname);
    if (definition == nullptr) {
        return;
    }
    PlacementObstacles obstacles = facts.ObstaclesOf(*definition);
    function.outside_obstacles = std::move(obstacles.outside);
    function.slave_obstacles = std::move(obstacles.slave);
    function.file_variables = facts.FileVariablesUsed(*definition);
    size_t index = 0;
    for (CParameter* parameter = function.parameters;
         parameter != nullptr && index < definition->parameters.size();
         parameter = parameter->next, ++index) {
        const CParamDecl& declared = definition->parameters[index];
        if (parameter->pname != declared.name) {
            continue;
        }
        // A project saved before its typedefs were seen through takes «cursor at» for a value.
        const ParameterShape shape = ShapeOf(declared, program);
        if (shape.kind == ParameterShape::Kind::kPointer && parameter->asterix == 0) {
            function.outside_obstacles.push_back(
                "its parameter " + declared.name +
                " is a pointer in the C file but a value in the project: open the C file to "
                "make the project again");
        }
        const std::optional<long> length = facts.RegionLength(*definition, index);
        parameter->words = length ? static_cast<int>(std::min<long>(*length, INT_MAX)) : 0;
    }
}

void NoteIn(CProject& project, const CProgram& program, const ProgramFacts* facts) {
    for (CFunction* function = project.functions; function != nullptr; function = function->next) {
        Forget(*function);
        if (facts != nullptr) {
            Note(*function, program, *facts);
        }
        if (function->subproject != nullptr) {
            NoteIn(*function->subproject, program, facts);
        }
    }
}

}  // namespace

void NoteProgramFacts(CProject& root) {
    CProgram program;
    std::string source;
    const bool read = ParseFileQuietly(program, root.c_file, source) == 0;
    const ProgramFacts facts(program, source);
    NoteIn(root, program, read ? &facts : nullptr);
}

}  // namespace kestrova
