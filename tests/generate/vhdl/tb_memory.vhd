-- Two hardware blocks of the memory fixture use the shared memory at once, while the main
-- processor reads it too: lift reads its word first and uses it only after drop has read
-- another, and each writes its result to an out parameter passed by reference. drop's region
-- is given past the end of the memory, where addresses wrap.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use work.tb_bus.all;

entity tb_memory is
end entity tb_memory;

architecture bench of tb_memory is
  signal clk      : std_logic := '0';
  signal reset    : std_logic := '1';
  signal running  : boolean := true;
  signal b        : t_bus := c_bus_idle;
  signal readdata : std_logic_vector(15 downto 0);
  constant c_memory : natural := 16#8000#;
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
    bus_write(clk, b, c_memory + 16#10#, 40);
    bus_write(clk, b, c_memory + 16#20#, 100);
    bus_write(clk, b, c_memory + 16#11#, -1);
    bus_write(clk, b, c_memory + 16#21#, -1);
    bus_write(clk, b, c_memory + 16#22#, 7);
    bus_read(clk, b, readdata, c_memory + 16#421#, value);
    expect(value, -1, "word 0x421, which is word 0x21 of a 1024-word memory");
    -- lift(from 0x10, to 0x11, k 2) in slot 1, drop(from 0x20, to 0x421, k 2) in slot 2.
    bus_write(clk, b, 16#0102#, 16#10#);
    bus_write(clk, b, 16#0103#, 16#11#);
    bus_write(clk, b, 16#0104#, 2);
    bus_write(clk, b, 16#0202#, 16#20#);
    bus_write(clk, b, 16#0203#, 16#421#);
    bus_write(clk, b, 16#0204#, 2);
    bus_write(clk, b, 16#0100#, 1);
    bus_write(clk, b, 16#0200#, 1);
    -- This read takes the memory in the cycle the blocks ask for it; its data must stay on
    -- the bus while they read and write.
    bus_read(clk, b, readdata, c_memory + 16#10#, value);
    expect(value, 40, "the processor's read while the blocks start");
    for i in 1 to 12 loop
      wait until rising_edge(clk);
    end loop;
    wait for 1 ns;
    expect(to_integer(signed(readdata)), 40, "the processor's read data after the blocks' reads");
    bus_poll(clk, b, readdata, 16#0100#, 20, "DONE of lift");
    bus_poll(clk, b, readdata, 16#0200#, 20, "DONE of drop");
    bus_read(clk, b, readdata, c_memory + 16#11#, value);
    expect(value, 42, "lift's result, from the word lift read");
    bus_read(clk, b, readdata, c_memory + 16#21#, value);
    expect(value, 98, "drop's result");
    bus_read(clk, b, readdata, c_memory + 16#22#, value);
    expect(value, 7, "the word after drop's one-word region");
    bus_read(clk, b, readdata, 16#0103#, value);
    expect(value, 16#11#, "PARAM to of lift, the address given back");
    report "tb_memory passed";
    running <= false;
    wait;
  end process main;

end architecture bench;
