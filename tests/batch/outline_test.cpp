/*
 * Builds a small project by hand and compares its whole text outline, covering a filled processor,
 * an empty one, a parameter and the shared memory line.
 */
#include <gtest/gtest.h>

#include "batch/outline.h"
#include "document/document.h"
#include "model/model.h"

namespace kestrova::batch {
namespace {

TEST(SystemOutline, ShowsPlacementParametersAndMemory) {
    CKestrova2Doc document;
    // Checked first, while the document has no project yet.
    EXPECT_EQ(SystemOutline(document), "no project open\n");
    document.project = std::make_unique<CProject>();
    document.memory = std::make_unique<CMemory>();
    document.memory->shared = 1;
    CProject& root = *document.project;
    root.projname = "root";
    root.c_file = "/d/p.c";
    auto* slave = new CFunction;
    slave->fname = "ctl";
    // Both flags together make the outline say "slave processor".
    slave->hardware = slave->onnios = 1;
    root.AddFunction(slave);
    auto* step = new CFunction;
    step->fname = "step";
    auto* x = new CParameter;
    x->pname = "x";
    // Direction 2 is printed as "out".
    x->link.dir = 2;
    step->AppendParameter(x);
    root.AddFunction(step);
    // The argument is what moves: step ends up below ctl in the outline.
    slave->DropOnto(step);
    auto* empty = new CFunction;
    empty->fname = "idle";
    empty->hardware = empty->onnios = 1;
    root.AddFunction(empty);

    // ctl gets a nested processor section because it holds step; idle holds nothing and stays one
    // line.
    EXPECT_EQ(SystemOutline(document),
              "C file: /d/p.c\n"
              "processor root (main)\n"
              "  ctl: slave processor\n"
              "    processor ctl\n"
              "      step: hardware block\n"
              "        x: out, by value\n"
              "  idle: slave processor\n"
              "shared memory: yes\n");
}

}  // namespace
}  // namespace kestrova::batch
