-- The whole system of the nested fixture with its stand-in slave cores: the main processor
-- calls outer (slot 3), whose slave processor runs a subsystem, and report (slot 2), a
-- skeleton with the shared memory; each comes back as the skeleton rules say, report with the
-- data sheet's timing.
library ieee;
use ieee.std_logic_1164.all;
use work.tb_bus.all;

entity tb_standin is
end entity tb_standin;

architecture bench of tb_standin is
  signal clk      : std_logic := '0';
  signal reset    : std_logic := '1';
  signal running  : boolean := true;
  signal b        : t_bus := c_bus_idle;
  signal readdata : std_logic_vector(15 downto 0);
begin

  clk <= not clk after 5 ns when running else '0';

  dut : entity work.system
    port map (clk_i => clk, reset_i => reset, address_i => b.address,
              chipselect_i => b.chipselect, read_i => b.read, write_i => b.write,
              writedata_i => b.writedata, readdata_o => readdata);

  main : process
    variable value : integer;
  begin
    wait until rising_edge(clk);
    reset <= '0';
    bus_read(clk, b, readdata, 16#0000#, value);
    expect(value, 3, "functions outside the main processor");
    bus_write(clk, b, 16#0302#, 77);
    bus_write(clk, b, 16#0300#, 1);
    bus_poll(clk, b, readdata, 16#0300#, 50, "DONE of outer");
    bus_read(clk, b, readdata, 16#0302#, value);
    expect(value, 77, "signal given back by the stand-in core");
    -- The data sheet's timing of one call of a one-cycle block: START at edge 0, BUSY read at
    -- edges 1 and 2, DONE from edge 3 on, two cycles counted.
    bus_write(clk, b, 16#0203#, 16#0020#);
    bus_write(clk, b, 16#0200#, 1);
    bus_read(clk, b, readdata, 16#0200#, value);
    expect(value, 2, "STATUS of report at edge 1");
    bus_read(clk, b, readdata, 16#0200#, value);
    expect(value, 2, "STATUS of report at edge 2");
    bus_read(clk, b, readdata, 16#0200#, value);
    expect(value, 1, "STATUS of report at edge 3");
    bus_read(clk, b, readdata, 16#0201#, value);
    expect(value, 2, "CYCLES of report");
    bus_read(clk, b, readdata, 16#0203#, value);
    expect(value, 16#0020#, "out given back by the skeleton");
    bus_read(clk, b, readdata, 16#0101#, value);
    expect(value, 0, "CYCLES of add, never called");
    report "tb_standin passed";
    running <= false;
    wait;
  end process main;

end architecture bench;
