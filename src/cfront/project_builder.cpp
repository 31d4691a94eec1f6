// Fills the new root project from the parsed program: one function per definition returning
// void, each with its parameters, all on the main processor.
#include <string>
#include <unordered_set>

#include "cfront/cfront.h"
#include "cfront/parameter_shape.h"
#include "model/function.h"
#include "model/parameter.h"
#include "model/project.h"

namespace kestrova {

namespace {

bool ReturnsVoid(const CFuncDef& definition) {
    return definition.return_type && definition.return_type->name == "void";
}

// «(void)»: one unnamed parameter of the plain type void.
bool HasVoidParameterList(const CFuncDef& definition) {
    if (definition.parameters.size() != 1) {
        return false;
    }
    const CParamDecl& only = definition.parameters.front();
    return only.name.empty() && only.type && only.type->name == "void" &&
           only.type->pointer_level == 0;
}

// A parameter of a typedef'd array or pointer type is a pointer too.
void AddParameters(CFunction& function, const CFuncDef& definition, const CProgram& program) {
    int number = 0;
    for (const CParamDecl& declaration : definition.parameters) {
        auto* parameter = new CParameter;
        function.AppendParameter(parameter);
        const int pointerLevel = ShapeOf(declaration, program).pointer_level;
        parameter->pname = declaration.name;
        parameter->asterix = pointerLevel;
        parameter->size = 16;
        // Through a pointer to const the function only reads: writing back would overwrite a
        // constant table, or fault where constants are protected.
        const bool readsOnly = pointerLevel == 1 && declaration.type->const_target;
        parameter->link.dir = pointerLevel != 0 && !readsOnly ? 3 : 1;
        parameter->link.editable = pointerLevel;
        parameter->byvalue = 1;
        parameter->pplace = ++number;
        ++function.nbparameter;
    }
}

}  // namespace

// A name is listed once: C allows one definition, and a second one comes from the other branch of
// a conditional, which the parse reads too; two functions of one name would collide everywhere.
// A variadic function is not listed: neither a block nor a stub can take arguments it cannot count.
int BuildFromProgram(CProject& project, const CProgram& program) {
    std::unordered_set<std::string> names;
    CFunction** tail = &project.functions;
    while (*tail != nullptr) {
        names.insert((*tail)->fname);
        tail = &(*tail)->next;
    }
    for (const CFuncDef& definition : program.functions) {
        if (!ReturnsVoid(definition) || definition.variadic ||
            !names.insert(definition.name).second) {
            continue;
        }
        auto* function = new CFunction;
        *tail = function;
        tail = &function->next;
        function->project = &project;
        function->fname = definition.name;
        if (!HasVoidParameterList(definition)) {
            AddParameters(*function, definition, program);
        }
    }
    return 1;
}

}  // namespace kestrova
