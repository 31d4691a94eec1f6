// What a parameter of the user's C is once its typedefs, and macros that stand for types, are
// seen through, as far as the stubs and
// the hardware need to know: a value, a pointer (with the elements its array declares, where it
// declares them), a structure or union passed whole, or a function.
#pragma once

#include <optional>
#include <string>

#include "cfront/c_model.h"

namespace kestrova {

struct ParameterShape {
    enum class Kind { kValue, kPointer, kAggregate, kFunction };

    Kind kind = Kind::kValue;
    int pointer_level = 0;  // an array parameter, or one of a typedef'd array type, counts one
    // The elements of the array that the parameter, or its typedef, declares: «int v[8]», «int
    // v[N]» with N a macro of the file, «block b» with «typedef int block[4]».
    std::optional<long> elements;
    bool array_elements = false;  // it points to arrays («int m[2][4]», «int (*m)[4]»)
    std::string base;  // the base type's name, typedefs resolved ("struct_union" for both)
};

ParameterShape ShapeOf(const CParamDecl& parameter, const CProgram& program);

// The value of an array dimension as written: integer literals, object-like macros that the
// program defines once, parentheses and + - * /; none for anything else, or on overflow.
std::optional<long> DimensionValue(const std::string& text, const CProgram& program);

}  // namespace kestrova
