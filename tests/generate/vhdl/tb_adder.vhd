-- The main processor calls add(1200, 34, &sum) on the generated system of the adder fixture,
-- with the adder in place of the skeleton, and reads the result and the cycle count.
library ieee;
use ieee.std_logic_1164.all;
use work.tb_bus.all;

entity tb_adder is
end entity tb_adder;

architecture bench of tb_adder is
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
    expect(value, 1, "functions outside the main processor");
    bus_read(clk, b, readdata, 16#0100#, value);
    expect(value, 0, "STATUS after reset");
    bus_write(clk, b, 16#0102#, 1200);
    bus_write(clk, b, 16#0103#, 34);
    bus_write(clk, b, 16#0100#, 1);
    bus_read(clk, b, readdata, 16#0100#, value);
    expect(value, 2, "STATUS while the call runs");
    bus_poll(clk, b, readdata, 16#0100#, 20, "DONE");
    bus_read(clk, b, readdata, 16#0104#, value);
    expect(value, 1234, "sum");
    bus_read(clk, b, readdata, 16#0101#, value);
    expect(value, 3, "CYCLES");
    bus_read(clk, b, readdata, 16#0102#, value);
    expect(value, 0, "PARAM a, an input, on read");
    bus_read(clk, b, readdata, 16#0200#, value);
    expect(value, 0, "unused slot");
    -- A second call with new inputs: DONE clears at START and the result follows the inputs.
    bus_write(clk, b, 16#0103#, -1234);
    bus_write(clk, b, 16#0100#, 1);
    bus_poll(clk, b, readdata, 16#0100#, 20, "DONE of the second call");
    bus_read(clk, b, readdata, 16#0104#, value);
    expect(value, -34, "second sum");
    report "tb_adder passed";
    running <= false;
    wait;
  end process main;

end architecture bench;
