// Layout on a surface with 8-pixel characters and 16-pixel lines, so every number below follows
// from the names by hand. Each case is compared as a dump of the whole geometry: a changed layout
// reads as a diff.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "support/model_builders.h"
#include "diagram/diagram.h"
#include "document/kestrova2_doc.h"
#include "model/model.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << '(' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ')';
}

std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << '(' << p.x << ',' << p.y << ')';
}

std::ostream& operator<<(std::ostream& out, const CLink& link) {
    return out << "line " << link.start << ' ' << link.middlex << ' ' << link.end;
}

// DumpFunction and DumpProject call each other, because a slave function holds a project of its
// own.
void DumpProject(std::ostream& out, const CProject& project, const std::string& indent);

void DumpFunction(std::ostream& out, const CFunction& f, const std::string& indent) {
    out << indent << f.fname;
    // A software function is a row inside the processor's box, so it is dumped with its rectangle
    // alone; a link is printed for hardware only.
    if (f.hardware == 1) {
        out << (f.onnios == 1 ? " slave " : " hardware ") << f.rect << ' ' << f.link;
    } else {
        out << ' ' << f.rect;
    }
    out << '\n';
    for (const CParameter* q = f.parameters; q != nullptr; q = q->next) {
        out << indent << "  " << q->pname;
        // A hidden parameter has no place in the diagram, so its coordinates are kept out of the
        // compared text.
        if (q->visible == 1) {
            out << ' ' << q->namerect << " mode " << q->moderect << ' ' << q->link;
        } else {
            out << " hidden";
        }
        out << '\n';
    }
    // The nested processor comes after the parameters and at their indent, so the dump shows both
    // as belonging to f.
    if (f.subproject != nullptr) {
        DumpProject(out, *f.subproject, indent + "  ");
    }
}

void DumpProject(std::ostream& out, const CProject& project, const std::string& indent) {
    out << indent << "processor " << project.rect << '\n';
    for (const CFunction* f = project.functions; f != nullptr; f = f->next) {
        DumpFunction(out, *f, indent + "  ");
    }
}

using testing::Function;
using testing::Parameter;

// Hangs a new project, named after f, from f and returns it for filling. An earlier subproject is
// overwritten without being looked at, so call this once for a function.
CProject& Slave(CFunction& f) {
    f.subproject = new CProject;
    f.subproject->projname = f.fname;
    return *f.subproject;
}

struct LayoutCase {
    const char* name;
    std::function<void(CProject&)> build;
    const char* expected;
};

// gtest finds this by argument-dependent lookup when it reports a parameter; without it the struct
// would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

// Some sums recur below. The empty processor is 14 * 8 + 5 = 117 wide and 16 + 10 + 20 = 46 high,
// so from (50,40) it ends at (167,86). Memory starts 30 below the processor, at 86 + 30 = 116. The
// area adds 10 to the furthest right edge and 20 to the lowest bottom: 167 + 10 = 177 and 164 + 20
// = 184.
const LayoutCase kLayoutCases[] = {
    {"EmptyRoot",  // the label's size plus 5 by plus 10, framed 10 up and down
     [](CProject&) {},
     "processor (50,40,167,86)\n"
     "memory (20,116,72,164)\n"
     "area 177x184\n"},
    {"SoftwareOnlyTakesTheLongestName",  // and leaves the parameters of software hidden
     [](CProject& root) {
         Parameter(*Function(root, "show", 0), "k");
         // 22 characters give 176, plus 2 is 178, so the right edge is 228. Each row is 19 high;
         // the two fill 76 to 114, the processor ends 10 lower at 124, and memory moves down to
         // 154.
         Function(root, "compute_everything_now", 0);
     },
     "processor (50,40,228,124)\n"
     "  show (50,76,228,95)\n"
     "    k hidden\n"
     "  compute_everything_now (50,95,228,114)\n"
     "memory (20,154,72,202)\n"
     "area 238x222\n"},
    {"HardwareBlockWithValueAndPointerParameters",
     [](CProject& root) {
         // Hardware starts 40 right of the processor, at 207, and its link turns halfway, at 187.
         // Parameters start 50 right of the block, at 326, with rows 26 apart.
         CFunction& f = *Function(root, "filter", 1);
         Parameter(f, "a");
         // This row has a wider name box (37 against 13) and mode box (82 against 50), so it
         // reaches 445 and sets the area's width of 455.
         Parameter(f, "b", 3, 1);
     },
     "processor (50,40,167,86)\n"
     "  filter hardware (207,50,276,101) line (167,63) 187 (207,75)\n"
     "    a (326,50,389,66) mode (339,50,389,66) line (276,55) 316 (326,58)\n"
     "    b (326,76,445,92) mode (363,76,445,92) line (276,96) 286 (326,84)\n"
     "memory (20,116,72,164)\n"
     "area 455x184\n"},
    {"OneParameterJoinsAtTheMiddle",
     [](CProject& root) { Parameter(*Function(root, "filter", 1), "a"); },
     "processor (50,40,167,86)\n"
     "  filter hardware (207,50,276,101) line (167,63) 187 (207,75)\n"
     "    a (326,50,389,66) mode (339,50,389,66) line (276,75) 301 (326,58)\n"
     "memory (20,116,72,164)\n"
     "area 399x184\n"},
    {"ThreeParametersLeaveTopMiddleBottom",  // top + 5, middle, bottom - 5; turns never cross
     [](CProject& root) {
         // The turns lie 40, 25 and 10 right of the block's edge at 276, the highest link turning
         // furthest out.
         CFunction& f = *Function(root, "filter", 1);
         Parameter(f, "a");
         Parameter(f, "b");
         Parameter(f, "c");
     },
     "processor (50,40,167,86)\n"
     "  filter hardware (207,50,276,101) line (167,63) 187 (207,75)\n"
     "    a (326,50,389,66) mode (339,50,389,66) line (276,55) 316 (326,58)\n"
     "    b (326,76,389,92) mode (339,76,389,92) line (276,75) 301 (326,84)\n"
     "    c (326,102,389,118) mode (339,102,389,118) line (276,96) 286 (326,110)\n"
     "memory (20,116,72,164)\n"
     "area 399x184\n"},
    {"EmptySlaveShowsItsProcessor",  // 23 high, reaching 10 up into the slave, as wide as it
     [](CProject& root) { Slave(*Function(root, "ctl", 1, 1)); },
     "processor (50,40,167,86)\n"
     "  ctl slave (207,50,292,114) line (167,63) 187 (207,82)\n"
     "    processor (207,91,292,114)\n"
     "memory (20,116,72,164)\n"
     "area 302x184\n"},
    {"SlaveColumnContinuesBelowItsParameters",
     [](CProject& root) {
         CFunction& ctl = *Function(root, "ctl", 1, 1);
         // n fills the parameter column down to 66, so the slave's own hardware starts 10 lower,
         // at 76, in the same column.
         Parameter(ctl, "n");
         CProject& sub = Slave(ctl);
         // One software row adds 19 to the empty slave processor's 23, so it ends at 91 + 42 =
         // 133. The slave ends there too, which moves its link to (50 + 133) / 2 = 91.
         Function(sub, "step", 0);
         // The link to blk leaves the middle of the nested processor's bottom edge, (249,133),
         // instead of its right side, and its middlex is 0.
         Parameter(*Function(sub, "blk", 1), "x");
     },
     "processor (50,40,167,86)\n"
     "  ctl slave (207,50,292,133) line (167,63) 187 (207,91)\n"
     "    n (342,50,405,66) mode (355,50,405,66) line (292,91) 317 (342,58)\n"
     "    processor (207,91,292,133)\n"
     "      step (207,104,241,123)\n"
     "      blk hardware (342,76,411,127) line (249,133) 0 (342,101)\n"
     "        x (461,76,524,92) mode (474,76,524,92) line (411,101) 436 (461,84)\n"
     "memory (20,116,72,164)\n"
     "area 534x184\n"},
    {"SlaveWidensToItsProcessor",
     [](CProject& root) {
         // 20 characters give 160, plus 2 is 162, so processor and slave both reach 369; an empty
         // slave stops at 292.
         Function(Slave(*Function(root, "ctl", 1, 1)), "a_long_software_step", 0);
     },
     "processor (50,40,167,86)\n"
     "  ctl slave (207,50,369,133) line (167,63) 187 (207,91)\n"
     "    processor (207,91,369,133)\n"
     "      a_long_software_step (207,104,369,123)\n"
     "memory (20,116,72,164)\n"
     "area 379x184\n"},
    {"ScrollAreaReachesTheWidestBlockAndTheLastBottom",
     [](CProject& root) {
         // 26 characters give 208, plus 5 is 213, so the block reaches 420 and the area is 430
         // wide. The one-letter names below keep the minimum width of 69.
         Function(root, "a_very_long_hardware_block", 1);
         Function(root, "b", 1);
         // Blocks are 51 high and 10 apart, so this one ends at 223, lower than memory's 164, and
         // sets the height: 223 + 20 = 243.
         Function(root, "c", 1);
     },
     "processor (50,40,167,86)\n"
     "  a_very_long_hardware_block hardware (207,50,420,101) line (167,63) 187 (207,75)\n"
     "  b hardware (207,111,276,162) line (167,63) 187 (207,136)\n"
     "  c hardware (207,172,276,223) line (167,63) 187 (207,197)\n"
     "memory (20,116,72,164)\n"
     "area 430x243\n"},
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, Geometry) {
    CProject root;
    root.projname = "root";
    CMemory memory;
    GetParam().build(root);
    FixedMetricsSurface surface;

    // Layout writes its rectangles and links into the model, so the dump has to come after it.
    const std::optional<Size> area = LayoutDiagram(&root, &memory, surface);

    // The area is dereferenced below, so the test must stop here when there is none.
    ASSERT_TRUE(area.has_value());
    std::ostringstream dump;
    DumpProject(dump, root, "");
    dump << "memory " << memory.rect << '\n';
    dump << "area " << area->width << 'x' << area->height << '\n';
    EXPECT_EQ(dump.str(), GetParam().expected);
}

// gtest builds the test names from these, so a case name must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Diagrams, LayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A document half made (or closed) has nothing to place; the view keeps its scroll area.
class LayoutDocumentTest : public testing::KestrovaTest {};

TEST_F(LayoutDocumentTest, NothingWithoutRootOrMemory) {
    CKestrova2Doc document;
    FixedMetricsSurface surface;
    EXPECT_FALSE(LayoutDiagram(document, surface).has_value());

    document.project = std::make_unique<CProject>();
    // Recognisable values: finding them unchanged afterwards shows that layout gave up before it
    // wrote to the project.
    document.project->rect = {1, 2, 3, 4};
    EXPECT_FALSE(LayoutDiagram(document, surface).has_value());
    EXPECT_EQ(document.project->rect, (Rect{1, 2, 3, 4}));

    document.memory = std::make_unique<CMemory>();
    EXPECT_TRUE(LayoutDiagram(document, surface).has_value());
}

}  // namespace
}  // namespace kestrova
