-- The main processor calls addto(&total, 2) on the generated system of the adder_ref fixture:
-- total is passed by reference, so the word lives in the shared memory and the adder put in
-- place of the skeleton reads and writes it there.
library ieee;
use ieee.std_logic_1164.all;
use work.tb_bus.all;

entity tb_adder_ref is
end entity tb_adder_ref;

architecture bench of tb_adder_ref is
  signal clk      : std_logic := '0';
  signal reset    : std_logic := '1';
  signal running  : boolean := true;
  signal b        : t_bus := c_bus_idle;
  signal readdata : std_logic_vector(15 downto 0);
  constant c_word : natural := 16#8000# + 16#0010#;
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
    bus_write(clk, b, c_word, 40);
    bus_read(clk, b, readdata, c_word, value);
    expect(value, 40, "shared memory word");
    bus_write(clk, b, 16#0102#, 16#0010#);
    bus_write(clk, b, 16#0103#, 2);
    bus_write(clk, b, 16#0100#, 1);
    bus_poll(clk, b, readdata, 16#0100#, 20, "DONE");
    bus_read(clk, b, readdata, c_word, value);
    expect(value, 42, "total in the shared memory");
    bus_read(clk, b, readdata, 16#0102#, value);
    expect(value, 16#0010#, "PARAM total, the address, given back");
    report "tb_adder_ref passed";
    running <= false;
    wait;
  end process main;

end architecture bench;
