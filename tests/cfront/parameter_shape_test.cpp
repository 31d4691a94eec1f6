// Parameters as the stubs must pass them, typedefs and macros seen through.
#include <gtest/gtest.h>

#include "cfront/parameter_shape.h"
#include "cfront_test_support.h"

namespace kestrova::testing {
namespace {

// N is 8 and TWICE works out to 16, while M has no definition, so k[N + M] has no known length.
// The order of the parameters must match the list the test expects.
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

// Turns a shape into text such as "pointer 1 [8]" so that a whole parameter list can be compared
// at once. The array of names is indexed by the numeric value of shape.kind, so its order must
// follow that enumeration.
std::string Describe(const ParameterShape& shape) {
    const char* kinds[] = {"value", "pointer", "aggregate", "function"};
    std::string text = std::string(kinds[static_cast<int>(shape.kind)]) + " " +
                       std::to_string(shape.pointer_level);
    // The count is left out when it is unknown, which keeps u[] ("pointer 1") distinct from v[8]
    // ("pointer 1 [8]").
    return shape.elements ? text + " [" + std::to_string(*shape.elements) + "]" : text;
}

TEST(ParameterShapes, TypedefsAndMacrosAreSeenThrough) {
    CProgram program;
    ASSERT_EQ(ParseText(program, kSource), 0);
    const CFuncDef* f = program.Find("f");
    // Must stop the test on failure, because f is dereferenced below.
    ASSERT_NE(f, nullptr);
    std::vector<std::string> shapes;
    for (const CParamDecl& parameter : f->parameters) {
        shapes.push_back(parameter.name + ": " + Describe(ShapeOf(parameter, program)));
    }
    // An array parameter is a pointer, and its dimension survives only as the element count: block
    // b gives [4] through its typedef. The two-dimensional m reports no count. A function pointer
    // has the same shape whether spelled out or named by a typedef, and the structs passed by
    // value stay aggregates.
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

namespace kestrova::testing {
namespace {

TEST(ParameterShapes, MacrosThatStandForTypesAndArraysOfArrays) {
    CProgram program;
    ASSERT_EQ(ParseText(program,
                        "#define PP int **\n#define real float\n#define PT struct point\n"
                        "struct point { int x; };\ntypedef int row[4];\n"
                        "void f(PP p, real r, PT *q, int m[2][4], int (*a)[4], row *rp, row r1) {}\n"),
              0);
    std::vector<std::string> shapes;
    for (const CParamDecl& parameter : program.Find("f")->parameters) {
        const ParameterShape shape = ShapeOf(parameter, program);
        // Only the presence of array_elements is shown, not its value.
        shapes.push_back(parameter.name + ": " + Describe(shape) + " " + shape.base +
                         (shape.array_elements ? " of arrays" : ""));
    }
    // m, a and rp all point to arrays of four int, so they read the same. r1 is itself such an
    // array, so it becomes a pointer to int with 4 elements.
    EXPECT_EQ(shapes, (std::vector<std::string>{
                          "p: pointer 2 int", "r: value 0 float", "q: pointer 1 struct_union",
                          "m: pointer 1 int of arrays", "a: pointer 1 int of arrays",
                          "rp: pointer 1 int of arrays", "r1: pointer 1 [4] int"}));
}

// A dimension is a value only when it surely is one: hostile ones give none, at once.
TEST(DimensionValues, AreKnownOnlyWhenCertain) {
    CProgram program;
    // Sets up the doubtful definitions: A refers to itself three times, LEN differs between the
    // branches of a conditional, and GONE is undefined again. SAME is defined twice with the same
    // value, which leaves no doubt.
    ASSERT_EQ(ParseText(program,
                        "#define A (A + A + A)\n#define B 4\n#define C (B * 2)\n"
                        "#define HAS(x) x\n#if HAS(SMALL)\n#define LEN 4\n#else\n#define LEN 64\n#endif\n"
                        "#define GONE 3\n#undef GONE\n#define SAME 5\n#define SAME 5\n"),
              0);
    // C + 1 is (4 * 2) + 1 = 9, and 0x10 / 2 - 1 is 7. No value is given for results that don't
    // fit in 64 bits, including the smallest number divided by -1, nor for division by zero, the
    // unknown name n or an unclosed parenthesis.
    const struct {
        const char* text;
        std::optional<long> value;
    } rows[] = {
        {"C + 1", 9},
        {"0x10 / 2 - 1", 7},
        {"SAME", 5},
        {"A", std::nullopt},
        {"LEN", std::nullopt},
        {"GONE", std::nullopt},
        {"(0-9223372036854775807-1)/(0-1)", std::nullopt},
        {"9223372036854775807 + 1", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"4 / 0", std::nullopt},
        {"n", std::nullopt},
        {"(4", std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(DimensionValue(row.text, program), row.value) << row.text;
    }
}

}  // namespace
}  // namespace kestrova::testing
