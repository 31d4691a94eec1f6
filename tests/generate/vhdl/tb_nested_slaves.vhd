-- Every slave processor of the nested fixture driven from outside system, at each depth:
-- the main processor calls outer; outer's core, on the outer_* ports, calls inner on its own
-- bus; inner's core calls process; process's core answers. Each core is a process of the
-- testbench on the ports that system has for that slave.
library ieee;
use ieee.std_logic_1164.all;
use work.tb_bus.all;

entity tb_nested_slaves is
end entity tb_nested_slaves;

architecture bench of tb_nested_slaves is
  signal clk        : std_logic := '0';
  signal reset      : std_logic := '1';
  signal running    : boolean := true;
  signal main_bus   : t_bus := c_bus_idle;
  signal main_rd    : std_logic_vector(15 downto 0);
  signal outer_bus  : t_bus := c_bus_idle;
  signal outer_rd   : std_logic_vector(15 downto 0);
  signal inner_bus  : t_bus := c_bus_idle;
  signal inner_rd   : std_logic_vector(15 downto 0);
  signal process_bus : t_bus := c_bus_idle;
  signal process_rd : std_logic_vector(15 downto 0);
begin

  clk <= not clk after 5 ns when running else '0';

  dut : entity work.system
    generic map (g_standin_core => false)
    port map (clk_i => clk, reset_i => reset,
              outer_address_i => outer_bus.address, outer_chipselect_i => outer_bus.chipselect,
              outer_read_i => outer_bus.read, outer_write_i => outer_bus.write,
              outer_writedata_i => outer_bus.writedata, outer_readdata_o => outer_rd,
              inner_address_i => inner_bus.address, inner_chipselect_i => inner_bus.chipselect,
              inner_read_i => inner_bus.read, inner_write_i => inner_bus.write,
              inner_writedata_i => inner_bus.writedata, inner_readdata_o => inner_rd,
              process_address_i => process_bus.address,
              process_chipselect_i => process_bus.chipselect,
              process_read_i => process_bus.read, process_write_i => process_bus.write,
              process_writedata_i => process_bus.writedata, process_readdata_o => process_rd,
              address_i => main_bus.address, chipselect_i => main_bus.chipselect,
              read_i => main_bus.read, write_i => main_bus.write,
              writedata_i => main_bus.writedata, readdata_o => main_rd);

  main : process
    variable value : integer;
  begin
    wait until rising_edge(clk);
    reset <= '0';
    bus_write(clk, main_bus, 16#0302#, 77);
    bus_write(clk, main_bus, 16#0300#, 1);
    bus_poll(clk, main_bus, main_rd, 16#0300#, 200, "DONE of outer");
    bus_read(clk, main_bus, main_rd, 16#0302#, value);
    expect(value, 77 + 18, "signal given back by outer's core");
    report "tb_nested_slaves passed";
    running <= false;
    wait;
  end process main;

  -- outer(int *signal): calls inner, then gives back signal + 18.
  outer_core : process
    variable value : integer;
  begin
    wait until falling_edge(reset);
    bus_poll(clk, outer_bus, outer_rd, 16#0000#, 20, "PENDING in outer's mailbox");
    bus_read(clk, outer_bus, outer_rd, 16#0002#, value);
    expect(value, 77, "outer's IN 1, signal");
    bus_write(clk, outer_bus, 16#0100#, 1);
    bus_poll(clk, outer_bus, outer_rd, 16#0100#, 100, "DONE of inner");
    bus_write(clk, outer_bus, 16#0002#, value + 18);
    bus_write(clk, outer_bus, 16#0000#, 1);
    wait;
  end process outer_core;

  -- inner(void): calls process(&out, 9) in slot 2 of its bus and expects 18 back.
  inner_core : process
    variable value : integer;
  begin
    wait until falling_edge(reset);
    bus_poll(clk, inner_bus, inner_rd, 16#0000#, 50, "PENDING in inner's mailbox");
    bus_write(clk, inner_bus, 16#0203#, 9);
    bus_write(clk, inner_bus, 16#0200#, 1);
    bus_poll(clk, inner_bus, inner_rd, 16#0200#, 50, "DONE of process");
    bus_read(clk, inner_bus, inner_rd, 16#0202#, value);
    expect(value, 18, "out of process");
    bus_write(clk, inner_bus, 16#0000#, 1);
    wait;
  end process inner_core;

  -- process(int *out, int begin): out = 2 * begin.
  process_core : process
    variable value : integer;
  begin
    wait until falling_edge(reset);
    bus_poll(clk, process_bus, process_rd, 16#0000#, 80, "PENDING in process's mailbox");
    bus_read(clk, process_bus, process_rd, 16#0002#, value);
    expect(value, 9, "process's IN 1, begin");
    bus_write(clk, process_bus, 16#0002#, 2 * value);
    bus_write(clk, process_bus, 16#0000#, 1);
    wait;
  end process process_core;

end architecture bench;
