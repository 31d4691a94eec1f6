// What decides whether a user's hardware file still fits its function: the port clause of the
// first entity, whatever the layout, comments and case; none when there is no such clause.
#include <gtest/gtest.h>

#include "generate/vhdl_ports.h"

namespace kestrova {
namespace {

// Checks that EntityPorts reduces VHDL text to one canonical string for the entity's port clause.
// The text here is the reference: for each row it is reduced again, pinned to its exact form and
// then compared with what the row's text reduces to. Its two comments, one before the entity and
// one among the ports, and its uneven spacing must vanish on the way.
const char* const kGenerated =
    "-- fir.vhd: generated\n"
    "entity fir_function is\n"
    "  port (\n"
    "    clk_i : in  std_logic;\n"
    "    -- the inputs stay until done_o\n"
    "    p_x_i : in  std_logic_vector(15 downto 0);\n"
    "    done_o : out std_logic\n"
    "  );\n"
    "end entity fir_function;\n";

struct PortsCase {
    const char* name;
    const char* vhdl;
    bool same;  // as kGenerated's ports
};

class EntityPortsTest : public ::testing::TestWithParam<PortsCase> {};

// The ASSERT ends the test when there is no value, since the next step dereferences the optional.
// The literal matters because both sides of the last comparison come from the same function, so a
// change common to both would not show there.
TEST_P(EntityPortsTest, ComparesThePortClause) {
    const std::optional<std::string> generated = EntityPorts(kGenerated);
    ASSERT_TRUE(generated);
    EXPECT_EQ(*generated,
              "port(clk_i:in std_logic;p_x_i:in std_logic_vector(15 downto 0);done_o:out "
              "std_logic)");
    // Compares two optionals: generated holds a value here, so a row that yields none is simply
    // unequal. NoEntity expects that, as its whole text lies behind a comment mark.
    EXPECT_EQ(EntityPorts(GetParam().vhdl) == generated, GetParam().same);
}

// The lambda turns each row's name into the test's suffix, so names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, EntityPortsTest,
    ::testing::Values(
        PortsCase{"OtherLayoutCaseAndComments",
                  "library ieee; -- mine\nENTITY Fir_Function IS PORT(CLK_I:IN STD_LOGIC; -- clock\n"
                  "p_x_i : in std_logic_vector( 15 downto 0 ) ; done_o : out std_logic); END;\n"
                  "architecture mine of fir_function is begin end;",
                  true},
        PortsCase{"GenericsBeforeThePorts",
                  "entity fir_function is generic (n : natural := 4); port (clk_i : in std_logic;"
                  " p_x_i : in std_logic_vector(15 downto 0); done_o : out std_logic); end;",
                  true},
        PortsCase{"AnotherDirection",
                  "entity fir_function is port (clk_i : in std_logic;"
                  " p_x_i : inout std_logic_vector(15 downto 0); done_o : out std_logic); end;",
                  false},
        PortsCase{"APortMissing",
                  "entity fir_function is port (clk_i : in std_logic; done_o : out std_logic);"
                  " end;",
                  false},
        // A port clause of a component declared before the entity does not count.
        PortsCase{"EntityWithoutPorts",
                  "entity fir_function is end; architecture a of fir_function is component c"
                  " port (clk_i : in std_logic); end component; begin end;",
                  false},
        PortsCase{"NoEntity", "-- nothing but a comment: entity fir_function is port (", false},
        PortsCase{"UnclosedPortClause", "entity fir_function is port (clk_i : in std_logic;",
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova
