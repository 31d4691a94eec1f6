-- The slave processor ctl of the demo example driven from outside system, as its core would:
-- with g_standin_core false, the testbench on the ctl_* ports waits for PENDING in ctl's
-- mailbox, calls step, the hardware block of ctl's subsystem in slot 1 of ctl's bus, and ends
-- the call with DONE; the main processor sees ctl BUSY until then.
library ieee;
use ieee.std_logic_1164.all;
use work.tb_bus.all;

entity tb_slave_bus is
end entity tb_slave_bus;

architecture bench of tb_slave_bus is
  signal clk        : std_logic := '0';
  signal reset      : std_logic := '1';
  signal running    : boolean := true;
  signal main_bus   : t_bus := c_bus_idle;
  signal main_rd    : std_logic_vector(15 downto 0);
  signal ctl_bus    : t_bus := c_bus_idle;
  signal ctl_rd     : std_logic_vector(15 downto 0);
  signal slave_done : boolean := false;
begin

  clk <= not clk after 5 ns when running else '0';

  dut : entity work.system
    generic map (g_standin_core => false)
    port map (clk_i => clk, reset_i => reset,
              ctl_address_i => ctl_bus.address, ctl_chipselect_i => ctl_bus.chipselect,
              ctl_read_i => ctl_bus.read, ctl_write_i => ctl_bus.write,
              ctl_writedata_i => ctl_bus.writedata, ctl_readdata_o => ctl_rd,
              address_i => main_bus.address, chipselect_i => main_bus.chipselect,
              read_i => main_bus.read, write_i => main_bus.write,
              writedata_i => main_bus.writedata, readdata_o => main_rd);

  main : process
    variable value : integer;
  begin
    wait until rising_edge(clk);
    reset <= '0';
    bus_write(clk, main_bus, 16#0200#, 1);
    while not slave_done loop
      bus_read(clk, main_bus, main_rd, 16#0200#, value);
      expect(value, 2, "ctl's STATUS while its core serves the call");
    end loop;
    bus_poll(clk, main_bus, main_rd, 16#0200#, 50, "DONE of ctl");
    assert slave_done report "DONE came before the slave ended the call" severity failure;
    report "tb_slave_bus passed";
    running <= false;
    wait;
  end process main;

  core : process
    variable value : integer;
  begin
    wait until falling_edge(reset);
    bus_poll(clk, ctl_bus, ctl_rd, 16#0000#, 20, "PENDING in ctl's mailbox");
    -- step(5) in slot 1 of ctl's bus.
    bus_write(clk, ctl_bus, 16#0102#, 5);
    bus_write(clk, ctl_bus, 16#0100#, 1);
    bus_read(clk, ctl_bus, ctl_rd, 16#0100#, value);
    expect(value, 2, "step's STATUS on ctl's bus while it runs");
    bus_poll(clk, ctl_bus, ctl_rd, 16#0100#, 20, "DONE of step");
    bus_read(clk, ctl_bus, ctl_rd, 16#0101#, value);
    expect(value, 2, "CYCLES of step");
    bus_read(clk, ctl_bus, ctl_rd, 16#0200#, value);
    expect(value, 0, "an unused slot of ctl's bus");
    slave_done <= true;
    bus_write(clk, ctl_bus, 16#0000#, 1);
    bus_read(clk, ctl_bus, ctl_rd, 16#0000#, value);
    expect(value, 0, "PENDING after DONE");
    wait;
  end process core;

end architecture bench;
