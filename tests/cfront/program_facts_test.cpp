// What the program tells about running a function outside its processor.
#include <gtest/gtest.h>

#include "cfront/program_facts.h"
#include "cfront_test_support.h"

namespace kestrova::testing {
namespace {

// Holds a parsed program together with the facts drawn from it, so that a test can ask about a
// function by name. The order of the members matters: facts is built from program and source, and
// as the last member it is also destroyed first.
struct Facts {
    CProgram program;
    std::string source;

    // Empty until the constructor's body has run, because the facts need a program that ParseText
    // has already filled.
    std::optional<ProgramFacts> facts;

    explicit Facts(std::string text) : source(std::move(text)) {
        // Parses the member, since the parameter has been moved from. EXPECT rather than ASSERT,
        // as a fatal assertion returns from its function and cannot stand in a constructor.
        EXPECT_EQ(ParseText(program, source), 0);
        facts.emplace(program, source);
    }
    const CFuncDef& Function(const std::string& name) {
        const CFuncDef* found = program.Find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // The index counts parameters from 0, so Length("sum", 1) asks about total. An empty result
    // means that no single length can be told.
    std::optional<long> Length(const std::string& name, size_t index) {
        return facts->RegionLength(Function(name), index);
    }
};

TEST(FileVariables, AreFoundThroughCallsUnlessHiddenOrConstant) {
    // Names decide nothing by themselves here. In own, the parameter gain and the local calls hide
    // the file's variables; in pure, history is a member of a structure; in declared, the inner
    // extern names the file's gain again. The constant table is left out, while cursor counts,
    // being a writable pointer to constant data.
    Facts facts(
        "int history[4];\n"
        "static int gain = 3, calls;\n"
        "extern int shared_count;\n"
        "const int table[2] = {1, 2};\n"
        "const int *cursor;\n"
        "int helper(int);\n"
        "void shift(int x) { int i; for (i = 3; i > 0; i--) history[i] = history[i - 1]; "
        "history[0] = x * gain + table[0]; }\n"
        "void filter(int x, int *y) { shift(x); *y = history[0] + helper(x); }\n"
        "int helper(int x) { calls++; return x + *cursor; }\n"
        "void own(int gain, int *out) { int calls = 1; *out = gain + calls + shared_count; }\n"
        "void pure(int a, int *b) { struct { int history; } s; s.history = a; *b = s.history; }\n"
        "#define BUMP (calls++)\n#define TWICE (BUMP + BUMP)\n"
        "void counted(int *b) { *b = TWICE; }\n"
        "void declared(int *b) { extern int gain; *b = gain; }\n"
        "void ping(int *b);\n"
        "void pong(int *b) { if (*b > 0) { --*b; ping(b); } calls++; }\n"
        "void ping(int *b) { pong(b); shared_count++; }\n"
        "void serve(int *b) { ping(b); shift(*b); }\n"
        "#define ADD_TO(v) (v) += gain\n"
        "void through(int *b) { ADD_TO(*b); }\n");
    // Entry i belongs to names[i], and the variables come in alphabetical order. For filter, shift
    // brings gain and history, and helper brings calls and cursor.
    const std::vector<std::vector<std::string>> expected = {
        {"gain", "history"}, {"calls", "cursor", "gain", "history"}, {"shared_count"}, {},
        {"calls"}, {"gain"}, {"calls", "shared_count"}, {"calls", "shared_count"},
        {"calls", "gain", "history", "shared_count"}, {"gain"}};
    // Since pong and ping call each other, both must report calls and shared_count, whichever of
    // the two is asked about. serve enters that cycle from outside and adds gain and history
    // through shift.
    const char* names[] = {"shift", "filter", "own", "pure", "counted", "declared",
                           "pong", "ping", "serve", "through"};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(facts.facts->FileVariablesUsed(facts.Function(names[i])), expected[i])
            << names[i];
    }
}

TEST(RegionLengths, ComeFromTheDeclarationElseFromCallsThatAgree) {
    // The calls in main are chosen to agree for sum and to disagree for mixed. The uneven spacing
    // in the second call of sum must make no difference to how its arguments are read.
    Facts facts(
        "#define N 8\n"
        "typedef short block[4];\n"
        "short samples[N];\n"
        "void scale(int v[8], int k) { v[0] *= k; }\n"
        "void fill(block b) { b[0] = 1; }\n"
        "void sum(const short *x, int *total) { *total = x[0]; }\n"
        "void mixed(short *x) { x[0] = 0; }\n"
        "void unused(short *x) { x[0] = 0; }\n"
        "void through(short *x) { x[0] = 0; }\n"
        "void pass(short x[N]) { through(x); }\n"
        "void hidden(short *x) { x[0] = 0; }\n"
        "#define CLEAR(a) hidden(a)\n"
        "void twice(short *x) { x[0] = 0; }\n"
        "void blocks(void) { { short buf[3]; buf[0] = 0; } { short buf[5]; twice(buf); } }\n"
        "int main(void) {\n"
        "    int total, other;\n"
        "    short local[N], small[2], *p = local;\n"
        "    sum(samples, &total); sum( local , & other );\n"
        "    mixed(local); mixed(small); mixed(p);\n"
        "    pass(samples);\n"
        "    hidden(local); CLEAR(small);\n"
        "    return total;\n"
        "}\n");
    // C turns an array parameter into a pointer, so the 8 has to come from the declaration as
    // written. No call of scale exists to supply it.
    EXPECT_EQ(facts.Length("scale", 0), 8);
    EXPECT_EQ(facts.Length("scale", 1), std::nullopt) << "a value has no region";
    // The length stands in the typedef: block is short[4], and the parameter itself shows no
    // brackets.
    EXPECT_EQ(facts.Length("fill", 0), 4);
    // Both calls agree: samples and local are declared with N elements, and N is 8.
    EXPECT_EQ(facts.Length("sum", 0), 8);
    EXPECT_EQ(facts.Length("sum", 1), 1) << "the address of a scalar";
    // local has 8 elements, small has 2, and p is a plain pointer whose declaration gives no
    // length.
    EXPECT_EQ(facts.Length("mixed", 0), std::nullopt) << "calls that disagree";
    EXPECT_EQ(facts.Length("unused", 0), std::nullopt) << "no call";
    // The one call is in pass, whose own parameter is declared x[N], so the 8 is handed on from
    // there.
    EXPECT_EQ(facts.Length("through", 0), 8) << "a caller's array parameter";
    // The direct call passes local and would give 8 by itself, but CLEAR(small) calls the same
    // function with 2 elements.
    EXPECT_EQ(facts.Length("hidden", 0), std::nullopt) << "a macro calls it with what it likes";
    EXPECT_EQ(facts.Length("twice", 0), 5) << "a local declared again: its last declaration";
}

// Obstacles come in two lists: outside holds what keeps a function from leaving its processor at
// all, slave what rules out a slave processor. A function may therefore have an empty outside and
// still be refused for a slave, as fir is.
TEST(PlacementObstacles, NameWhatNoStubCarries) {
    Facts facts(
        "typedef struct { short re, im; } cplx;\n"
        "typedef int (*op_t)(int);\n"
        "void mag(cplx z, int *out) { *out = z.re; }\n"
        "void apply(op_t op, int *x) { *x = op(*x); }\n"
        "void names(const char **list, int *n) { *n = list[0][0]; }\n"
        "void rotate(cplx *z) { z->re = 0; }\n"
        "void half(double k, int *x) { *x = (int) (*x * k); }\n"
        "void fir(short x[16], short *y) { *y = x[15]; }\n"
        "void fine(short x, short *y) { *y = x; }\n");
    const auto outside = [&](const std::string& name) {
        return facts.facts->ObstaclesOf(facts.Function(name)).outside;
    };
    // The whole list is compared, which also shows that the pointer out adds no obstacle of its
    // own.
    EXPECT_EQ(outside("mag"),
              std::vector<std::string>{"its parameter z is a structure or union passed whole, "
                                       "and a parameter travels as one 16-bit word"});
    // One unsuitable parameter in each: a function pointer, a pointer to pointers, a pointer to a
    // structure and a double. A count of 1 also proves that the int pointers beside them are
    // accepted.
    for (const char* name : {"apply", "names", "rotate", "half"}) {
        EXPECT_EQ(outside(name).size(), 1u) << name;
    }
    // The 16 comes from the declaration of x. The pointer y has neither a declared length nor a
    // call to take one from, and that gap is not reported.
    const PlacementObstacles fir = facts.facts->ObstaclesOf(facts.Function("fir"));
    EXPECT_TRUE(fir.outside.empty());
    EXPECT_EQ(fir.slave, std::vector<std::string>{"its parameter x points to 16 elements, and a "
                                                  "slave processor receives one word per "
                                                  "parameter"});
    const PlacementObstacles fine =
        facts.facts->ObstaclesOf(facts.Function("fine"));
    EXPECT_TRUE(fine.outside.empty() && fine.slave.empty());
}

// A function whose name a macro's body makes can go to hardware, which takes only its
// signature, but not be cut out for a slave. One whose name the file spells, in a macro's
// argument too, is the user's own; so is the length of «v[ID(64)]».
TEST(PlacementObstacles, NameTheMacroThatDefinesAFunction) {
    // KERNEL(gain) pastes gain and _frame into gain_frame, a name the text nowhere spells. WRAP
    // receives a complete definition as its argument, so the name clear does stand in the text.
    Facts facts(
        "#define KERNEL(name) void name##_frame(short *v) { v[0] = 0; }\n"
        "#define WRAP(definition) definition\n"
        "#define ID(x) x\n"
        "KERNEL(gain)\n"
        "WRAP(void clear(short v[ID(64)]) { v[0] = 0; })\n"
        "void plain(short *v) { v[0] = 0; }\n");
    const PlacementObstacles gain = facts.facts->ObstaclesOf(facts.Function("gain_frame"));
    EXPECT_TRUE(gain.outside.empty());
    EXPECT_EQ(gain.slave, std::vector<std::string>{"it is defined by an invocation of the macro "
                                                   "KERNEL, out of which a slave processor's "
                                                   "program cannot be cut"});
    // ID(64) expands to 64, which gives the length. The list has no entry about WRAP, although the
    // definition passes through that macro.
    EXPECT_EQ(facts.facts->ObstaclesOf(facts.Function("clear")).slave,
              std::vector<std::string>{"its parameter v points to 64 elements, and a slave "
                                       "processor receives one word per parameter"});
    EXPECT_TRUE(facts.facts->ObstaclesOf(facts.Function("plain")).slave.empty());
}

}  // namespace
}  // namespace kestrova::testing
