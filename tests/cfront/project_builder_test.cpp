#include <gtest/gtest.h>

#include <string>

#include "cfront_test_support.h"
#include "model/model.h"
#include "support/test_support.h"

namespace kestrova::testing {
namespace {

class ProjectBuilder : public KestrovaTest {
protected:
    // "fname(pname asterix dir editable size byvalue pplace, ...)" per function.
    std::string Built(const std::string& source) {
        CProgram program;
        EXPECT_EQ(ParseText(program, source), 0);
        EXPECT_EQ(BuildFromProgram(project_, program), 1);
        std::string out;
        for (const CFunction* f = project_.functions; f != nullptr; f = f->next) {
            EXPECT_EQ(f->project, &project_);
            EXPECT_EQ(f->hardware, 0);
            EXPECT_EQ(f->onnios, 0);
            out += f->fname + "(";
            int count = 0;
            for (const CParameter* p = f->parameters; p != nullptr; p = p->next, ++count) {
                out += (count ? ", " : "") + p->pname + " " + std::to_string(p->asterix) + " " +
                       std::to_string(p->link.dir) + " " + std::to_string(p->link.editable) + " " +
                       std::to_string(p->size) + " " + std::to_string(p->byvalue) + " " +
                       std::to_string(p->pplace);
            }
            EXPECT_EQ(f->nbparameter, count);
            out += ") ";
        }
        return out;
    }

    CProject project_;
};

TEST_F(ProjectBuilder, PointerAndPlainParameters) {
    EXPECT_EQ(Built("void fir(int *in, int n) { }"), "fir(in 1 3 1 16 1 1, n 0 1 0 16 1 2) ");
    EXPECT_EQ(project_.nbfunction, 0);
}

// Through a pointer to const the function only reads: "in" unless the user says otherwise, so that
// no stub writes back into a constant. A const pointer to writable data is still in and out.
TEST_F(ProjectBuilder, PointerToConstIsAnInput) {
    EXPECT_EQ(Built("void f(const int *table, int const *t2, int *const out, const char **names,\n"
                    "       int (*op)(const int *), const int n) { }\n"),
              "f(table 1 1 1 16 1 1, t2 1 1 1 16 1 2, out 1 3 1 16 1 3, names 2 3 2 16 1 4, "
              "op 1 3 1 16 1 5, n 0 1 0 16 1 6) ");
}

TEST_F(ProjectBuilder, TypedefsOfArraysAndPointersArePointers) {
    EXPECT_EQ(Built("typedef short block[4];\ntypedef int *iptr;\ntypedef block row;\n"
                    "void fill(block b, iptr p, row r, short v[8]) { }\n"),
              "fill(b 1 3 1 16 1 1, p 1 3 1 16 1 2, r 1 3 1 16 1 3, v 1 3 1 16 1 4) ");
}

TEST_F(ProjectBuilder, OnlyVoidFunctionsInSourceOrder) {
    EXPECT_EQ(Built("int main(void) { }\nint add(int a, int b) { }\nvoid a(void) { }\n"
                    "void *g(void) { }\nmain2() { }\nvoid b(unsigned n, char **p, int) { }\n"),
              "a() g() b(n 0 1 0 16 1 1, p 2 3 2 16 1 2,  0 1 0 16 1 3) ");
}

// Where a condition cannot be evaluated both branches are read; the first definition of a name
// is the one listed. Where it can, only the branch taken is.
TEST_F(ProjectBuilder, OneFunctionPerName) {
    EXPECT_EQ(Built("#define FEATURE(x) 0\n#if FEATURE(FAST)\nvoid calc(int *v) { }\n#else\n"
                    "void calc(int *v, int n) { }\n#endif\nvoid other(void) { }\n"),
              "calc(v 1 3 1 16 1 1) other() ");
}

TEST_F(ProjectBuilder, OnlyTheBranchTakenIsListed) {
    EXPECT_EQ(Built("#ifdef FAST\nvoid calc(int *v) { }\n#else\nvoid calc(int *v, int n) { }\n"
                    "#endif\n"),
              "calc(v 1 3 1 16 1 1, n 0 1 0 16 1 2) ");
}

TEST_F(ProjectBuilder, VariadicFunctionsAreNotListed) {
    EXPECT_EQ(Built("void log_to(int level, const char *format, ...) { }\n"
                    "void apply(int (*op)(int, ...), int *v) { }\n"),
              "apply(op 1 3 1 16 1 1, v 1 3 1 16 1 2) ");
}

TEST_F(ProjectBuilder, NoVoidFunctions) {
    EXPECT_EQ(Built("int f(void) { return 0; }"), "");
    EXPECT_EQ(project_.functions, nullptr);
}

// Only «(void)» itself means no parameters.
TEST_F(ProjectBuilder, VoidPointerParameterIsAParameter) {
    EXPECT_EQ(Built("void f(void *) { }"), "f( 1 3 1 16 1 1) ");
}

}  // namespace
}  // namespace kestrova::testing
