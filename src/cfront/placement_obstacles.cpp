// What no stub can carry to another processor: each parameter's shape decides.
#include "cfront/parameter_shape.h"
#include "cfront/program_facts.h"

namespace kestrova {

namespace {

bool IsFloating(const std::string& base) { return base == "float" || base == "double"; }

// Adds at most one phrase for the parameter: the first branch that matches wins, so the tests that
// rule out every other processor come before the one that concerns slaves only.
void AddObstacles(const ProgramFacts& facts, const CProgram& program, const CFuncDef& function,
                  size_t index, PlacementObstacles& obstacles) {
    const CParamDecl& parameter = function.parameters[index];
    const ParameterShape shape = ShapeOf(parameter, program);
    // An unnamed parameter goes by its position counted from 1: index 0 reads "its parameter 1".
    const std::string its = "its parameter " +
                            (parameter.name.empty() ? std::to_string(index + 1) : parameter.name);
    using Kind = ParameterShape::Kind;
    if (shape.kind == Kind::kFunction) {
        obstacles.outside.push_back(its + " is a function, which only its own processor can call");
    } else if (shape.kind == Kind::kAggregate) {
        obstacles.outside.push_back(its + " is a structure or union passed whole, and a " +
                                    "parameter travels as one 16-bit word");
    } else if (shape.pointer_level > 1) {
        obstacles.outside.push_back(its + " points to pointers, which mean nothing in another " +
                                    "processor's memory");
    } else if (shape.kind == Kind::kPointer && shape.array_elements) {
        // «int m[2][4]» has pointer level 1, so the test above lets it through and the array flag
        // has to catch it.
        obstacles.outside.push_back(its + " points to arrays, and each element travels as one " +
                                    "16-bit word");
    } else if (shape.kind == Kind::kPointer && shape.base == "struct_union") {
        obstacles.outside.push_back(its + " points to structures or unions, and each element " +
                                    "travels as one 16-bit word");
    } else if (IsFloating(shape.base)) {
        // The kind is not asked here: a float passed by value and a pointer to float both end in
        // this branch.
        obstacles.outside.push_back(its + " is floating point, and values travel as 16-bit " +
                                    "integers");
    } else if (const std::optional<long> length = facts.RegionLength(function, index);
               length && *length > 1) {
        // Reached only with a known length above 1, such as the 8 of «int v[8]»; a pointer to one
        // element fits the single word, and an unknown length adds nothing.
        obstacles.slave.push_back(its + " points to " + std::to_string(*length) +
                                  " elements, and a slave processor receives one word per " +
                                  "parameter");
    }
}

}  // namespace

// The phrases follow the order of the parameters; a function without parameters that no macro
// defines gets two empty lists.
PlacementObstacles ProgramFacts::ObstaclesOf(const CFuncDef& function) const {
    PlacementObstacles obstacles;
    for (size_t index = 0; index < function.parameters.size(); ++index) {
        AddObstacles(*this, program_, function, index, obstacles);
    }
    // This depends on the definition as a whole, so it is added once, after the parameters, and
    // bars slave processors only.
    if (!function.macro.empty()) {
        obstacles.slave.push_back("it is defined by an invocation of the macro " +
                                  function.macro.str() +
                                  ", out of which a slave processor's program cannot be cut");
    }
    return obstacles;
}

}  // namespace kestrova
