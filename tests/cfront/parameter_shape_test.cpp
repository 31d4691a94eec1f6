// Parameters as the stubs must pass them, typedefs and macros seen through.
#include <gtest/gtest.h>

#include "cfront/parameter_shape.h"
#include "cfront_test_support.h"

namespace kestrova::testing {
namespace {

const char* const kSource =
    "#define N 8\n"
    "#define TWICE (N * 2)\n"
    "typedef int block[4];\n"
    "typedef struct { short re, im; } cplx;\n"
    "typedef cplx *cplx_ptr;\n"
    "typedef int (*op_t)(int);\n"
    "struct P { int x; };\n"
    "typedef struct { const short *taps; short history[64]; int (*cb)(int); } fir_state;\n"
    "void f(int a, int *p, int v[8], int w[N], int t[TWICE], int u[], block b, cplx z,\n"
    "       cplx_ptr zp, struct P s, int (*op)(int), op_t op2, const char **names,\n"
    "       int m[4][4], int k[N + M], short x[0x10], fir_state *st, fir_state whole) {}\n";

std::string Describe(const ParameterShape& shape) {
    const char* kinds[] = {"value", "pointer", "aggregate", "function"};
    std::string text = std::string(kinds[static_cast<int>(shape.kind)]) + " " +
                       std::to_string(shape.pointer_level);
    return shape.elements ? text + " [" + std::to_string(*shape.elements) + "]" : text;
}

TEST(ParameterShapes, TypedefsAndMacrosAreSeenThrough) {
    CProgram program;
    ASSERT_EQ(ParseText(program, kSource), 0);
    const CFuncDef* f = program.Find("f");
    ASSERT_NE(f, nullptr);
    std::vector<std::string> shapes;
    for (const CParamDecl& parameter : f->parameters) {
        shapes.push_back(parameter.name + ": " + Describe(ShapeOf(parameter, program)));
    }
    EXPECT_EQ(shapes, (std::vector<std::string>{
                          "a: value 0", "p: pointer 1", "v: pointer 1 [8]", "w: pointer 1 [8]",
                          "t: pointer 1 [16]", "u: pointer 1", "b: pointer 1 [4]",
                          "z: aggregate 0", "zp: pointer 1", "s: aggregate 0", "op: function 1",
                          "op2: function 1", "names: pointer 2", "m: pointer 1",
                          "k: pointer 1", "x: pointer 1 [16]", "st: pointer 1",
                          "whole: aggregate 0"}));
}

}  // namespace
}  // namespace kestrova::testing
