/*
 * Exercises the model objects in memory: the global registries, the function list of a project,
 * clicks and drops. The tests set the flags by hand, act, and check which flags changed and which
 * project's list holds the function. In receiver->DropOnto(dropped) the argument is what moves. A
 * slave is a function with hardware and onnios both 1, and the functions it runs sit in its
 * subproject.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/model.h"
#include "model_fixtures.h"

namespace kestrova {
namespace {

using testing::AddFunctionNamed;
using testing::AddParameter;

std::vector<std::string> Names(const CProject& project) {
    std::vector<std::string> names;
    for (const CFunction* f = project.functions; f != nullptr; f = f->next) {
        names.push_back(f->fname);
    }
    return names;
}

TEST(ModelInitialValues, NewObjectsStartAsTheTablesSay) {
    CFunction function;
    EXPECT_EQ(function.hardware, 0);
    EXPECT_EQ(function.onnios, 0);
    EXPECT_EQ(function.subproject, nullptr);
    EXPECT_EQ(function.number, 1);
    EXPECT_EQ(function.fplace, 0);
    EXPECT_EQ(function.visible, 1);
    EXPECT_EQ(function.link.width, 3);
    CParameter parameter;
    EXPECT_EQ(parameter.byvalue, 1);
    EXPECT_EQ(parameter.visible, 0);
    EXPECT_EQ(parameter.link.width, 1);
    CProject project;
    EXPECT_EQ(project.version, "1.0");
    EXPECT_EQ(project.visible, 1);
    EXPECT_EQ(project.IsRoot(), 0);
    EXPECT_EQ(project.IsEmpty(), 1);
}

// New objects go to the front, so destroying the newest must make the older one first again and
// clear its back pointer, or prevproject would dangle.
TEST(Registries, NewestFirstAndLeftOnDestruction) {
    auto older = std::make_unique<CProject>();
    auto newer = std::make_unique<CProject>();
    EXPECT_EQ(ObjectList.First(), newer.get());
    EXPECT_EQ(ProjectList.First(), newer.get());
    EXPECT_EQ(newer->nextproject, older.get());
    newer.reset();
    EXPECT_EQ(ProjectList.First(), older.get());
    EXPECT_EQ(older->prevproject, nullptr);
    EXPECT_EQ(ObjectList.First(), older.get());
}

TEST(Registries, DeletingTheRootLeavesNothingBehind) {
    const int before = ObjectList.Count();
    auto root = testing::MakeDemoProject();
    EXPECT_GT(ObjectList.Count(), before);
    root.reset();
    EXPECT_EQ(ObjectList.Count(), before);
    // Holds only if no other project in the process is still alive, whereas the object count is
    // compared with its value before the build.
    EXPECT_EQ(ProjectList.First(), nullptr);
}

TEST(ProjectFunctions, AddAndRemoveKeepTheCount) {
    CProject a;
    CProject b;
    CFunction* f = AddFunctionNamed(a, "f");
    AddFunctionNamed(a, "g");
    EXPECT_EQ(a.nbfunction, 2);
    b.AddFunction(f);  // moves: detached from a first
    EXPECT_EQ(Names(a), std::vector<std::string>{"g"});
    EXPECT_EQ(a.nbfunction, 1);
    EXPECT_EQ(f->project, &b);
    CFunction stranger;
    EXPECT_EQ(a.RemoveFunction(&stranger), 1);  // not in the list: nothing changes
}

TEST(Click, MemoryToggleNeedsBothPointsInside) {
    CMemory memory;
    memory.rect = {10, 10, 20, 20};
    // The left edge belongs to the rectangle and the right edge does not: 10 and 19 are inside, 20
    // is outside.
    EXPECT_EQ(memory.Click(10, 10, 19, 19), 1);
    EXPECT_EQ(memory.shared, 1);
    EXPECT_EQ(memory.Click(10, 10, 20, 15), 0);  // right edge is outside
    EXPECT_EQ(memory.shared, 1);
}

TEST(Click, ModeOfAParameterChangesOnlyForPointers) {
    CParameter value;
    value.moderect = {0, 0, 10, 10};
    EXPECT_EQ(value.Click(1, 1, 2, 2), 0);
    EXPECT_EQ(value.byvalue, 1);
    CParameter pointer;
    pointer.moderect = {0, 0, 10, 10};
    pointer.asterix = 1;
    EXPECT_EQ(pointer.Click(1, 1, 2, 2), 1);
    EXPECT_EQ(pointer.byvalue, 0);
}

// The direction runs 1, 2, 3 and back to 1, so starting from 1 four clicks give 2, 3, 1, 2. A new
// link is not editable and refuses.
TEST(Click, EditableLinkCyclesItsDirection) {
    CLink link;
    link.editable = 1;
    link.dir = 1;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        link.Click(0, 0, 0, 0);
        seen.push_back(link.dir);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 2}));
    CLink fixed;
    EXPECT_EQ(fixed.Click(0, 0, 0, 0), 0);
}

TEST(Click, HardwareBlockAndSlaveSwitch) {
    CProject root;
    CFunction* f = AddFunctionNamed(root, "f");
    f->rect = {0, 0, 50, 50};
    EXPECT_EQ(f->Click(1, 1, 2, 2), 0);  // software: no change
    f->MakeHardware();
    // The first click makes the hardware block a slave with an empty subproject, and the next
    // makes it a plain block again and drops the subproject.
    EXPECT_EQ(f->Click(1, 1, 2, 2), 1);
    EXPECT_EQ(f->onnios, 1);
    ASSERT_NE(f->subproject, nullptr);
    EXPECT_EQ(f->subproject->nbfunction, 0);
    EXPECT_EQ(f->Click(1, 1, 2, 2), 1);
    EXPECT_EQ(f->onnios, 0);
    EXPECT_EQ(f->subproject, nullptr);
}

// Unlike the slave with an empty subproject above, this one runs g, so the click is refused.
TEST(Click, SlaveRunningAFunctionDoesNotSwitch) {
    CProject root;
    CFunction* slave = AddFunctionNamed(root, "slave");
    slave->hardware = 1;
    slave->onnios = 1;
    slave->DropOnto(AddFunctionNamed(root, "g"));
    slave->rect = {0, 0, 50, 50};
    EXPECT_EQ(slave->Click(1, 1, 2, 2), 0);
    EXPECT_EQ(slave->onnios, 1);
}

class DropOntoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root.projname = "root";
        slave = AddFunctionNamed(root, "slave");
        slave->hardware = 1;
        slave->onnios = 1;
        main = AddFunctionNamed(root, "main_fn");
        n = AddFunctionNamed(root, "n");
        m = AddFunctionNamed(root, "m");
        // Made visible because new parameters are hidden; BackOntoTheMainProcessor checks that the
        // drop hides it again.
        AddParameter(*n, "p", 1, 1)->visible = 1;
    }
    CProject root;
    CFunction* slave;
    CFunction* main;
    CFunction* n;
    CFunction* m;
};

// The slave starts without a subproject, and the first drop creates it. Dropped functions leave
// the root list and are appended in the order of the drops.
TEST_F(DropOntoTest, FirstFunctionOntoASlaveMakesItASubsystem) {
    slave->DropOnto(n);
    ASSERT_NE(slave->subproject, nullptr);
    EXPECT_EQ(Names(*slave->subproject), std::vector<std::string>{"n"});
    EXPECT_EQ(slave->subproject->nbfunction, 1);
    EXPECT_EQ(slave->IsSubsystem(), 1);
    EXPECT_EQ(n->hardware, 1);
    EXPECT_EQ(n->project, slave->subproject);
    slave->DropOnto(m);
    EXPECT_EQ(Names(*slave->subproject), (std::vector<std::string>{"n", "m"}));
    EXPECT_EQ(Names(root), (std::vector<std::string>{"slave", "main_fn"}));
}

// Accepting either drop would make slave its own ancestor, through n or through n and m, and a
// recursive walk such as Contains might then never end.
TEST_F(DropOntoTest, ASlaveCannotGoOntoWhatItRuns) {
    slave->DropOnto(n);
    n->onnios = 1;
    n->DropOnto(m);  // n is now a slave of its own, running m
    n->DropOnto(slave);
    m->hardware = 1;
    m->onnios = 1;
    m->DropOnto(slave);  // deeper
    EXPECT_EQ(slave->project, &root);
    EXPECT_EQ(Names(*n->subproject), std::vector<std::string>{"m"});
}

// With hardware 1 and onnios 0 the block is neither a slave nor software, so the drop moves
// nothing and creates no subproject.
TEST_F(DropOntoTest, PlainHardwareBlockRefuses) {
    CFunction* block = AddFunctionNamed(root, "block");
    block->hardware = 1;
    block->DropOnto(n);
    EXPECT_EQ(n->project, &root);
    EXPECT_EQ(block->subproject, nullptr);
}

TEST_F(DropOntoTest, BackOntoTheMainProcessor) {
    slave->DropOnto(n);
    main->DropOnto(n);
    EXPECT_EQ(n->project, &root);
    EXPECT_EQ(n->hardware, 0);
    EXPECT_EQ(n->onnios, 0);
    EXPECT_EQ(n->parameters->visible, 0);
    EXPECT_EQ(n->parameters->link.visible, 0);
    // The subproject stays, now empty, so IsSubsystem depends on the functions in it and not on
    // the pointer alone.
    EXPECT_EQ(slave->subproject->nbfunction, 0);
    EXPECT_EQ(slave->IsSubsystem(), 0);
}

// A function that still runs others cannot become software, whereas n, which runs nothing, could
// in the test before.
TEST_F(DropOntoTest, SubsystemOntoSoftwareIsRefused) {
    slave->DropOnto(n);
    main->DropOnto(slave);
    EXPECT_EQ(slave->hardware, 1);
    EXPECT_EQ(slave->IsSubsystem(), 1);
}

TEST_F(DropOntoTest, LinkDropMovesTheFunctionToTheProject) {
    slave->DropOnto(n);
    // New function links have width 3 and parameter links width 1. Here the first kind moves its
    // function to the end of the project's list and returns 1.
    EXPECT_EQ(n->link.DropOnProject(&root, 0, 0, 0, 0), 1);
    EXPECT_EQ(n->project, &root);
    EXPECT_EQ(Names(root).back(), "n");
    EXPECT_EQ(n->parameters->link.DropOnProject(&root, 0, 0, 0, 0), 0);  // width 1 does nothing
}

TEST(Contains, RecursiveButNotSelf) {
    CProject root;
    CFunction* outer = AddFunctionNamed(root, "outer");
    CFunction* inner = AddFunctionNamed(root, "inner");
    CFunction* leaf = AddFunctionNamed(root, "leaf");
    outer->hardware = outer->onnios = 1;
    inner->hardware = inner->onnios = 1;
    outer->DropOnto(inner);
    // inner already sits in outer's subproject when it takes leaf, so finding leaf from outer
    // means going down two levels.
    inner->DropOnto(leaf);
    EXPECT_EQ(outer->Contains(inner), 1);
    EXPECT_EQ(outer->Contains(leaf), 1);
    EXPECT_EQ(outer->Contains(outer), 0);
    EXPECT_EQ(leaf->Contains(outer), 0);
}

}  // namespace
}  // namespace kestrova
