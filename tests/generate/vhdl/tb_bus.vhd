-- The main processor's side of the generated bus, for the testbenches: one write or read
-- per procedure call, with the read latency of one cycle the bus documents.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

package tb_bus is

  type t_bus is record
    address    : std_logic_vector(15 downto 0);
    chipselect : std_logic;
    read       : std_logic;
    write      : std_logic;
    writedata  : std_logic_vector(15 downto 0);
  end record;

  constant c_bus_idle : t_bus := (x"0000", '0', '0', '0', x"0000");

  procedure bus_write(signal clk : in std_logic; signal b : out t_bus;
                      address : natural; data : integer);
  procedure bus_read(signal clk : in std_logic; signal b : out t_bus;
                     signal readdata : in std_logic_vector(15 downto 0);
                     address : natural; data : out integer);
  -- Reads until bit 0 of the register is set, at most tries times.
  procedure bus_poll(signal clk : in std_logic; signal b : out t_bus;
                     signal readdata : in std_logic_vector(15 downto 0);
                     address : natural; tries : positive; what : string);
  procedure expect(actual, expected : integer; what : string);

end package tb_bus;

package body tb_bus is

  procedure bus_write(signal clk : in std_logic; signal b : out t_bus;
                      address : natural; data : integer) is
  begin
    b <= (std_logic_vector(to_unsigned(address, 16)), '1', '0', '1',
          std_logic_vector(to_signed(data, 16)));
    wait until rising_edge(clk);
    b <= c_bus_idle;
    wait for 1 ns;
  end procedure bus_write;

  procedure bus_read(signal clk : in std_logic; signal b : out t_bus;
                     signal readdata : in std_logic_vector(15 downto 0);
                     address : natural; data : out integer) is
  begin
    b <= (std_logic_vector(to_unsigned(address, 16)), '1', '1', '0', x"0000");
    wait until rising_edge(clk);
    b <= c_bus_idle;
    wait for 1 ns;
    data := to_integer(signed(readdata));
  end procedure bus_read;

  procedure bus_poll(signal clk : in std_logic; signal b : out t_bus;
                     signal readdata : in std_logic_vector(15 downto 0);
                     address : natural; tries : positive; what : string) is
    variable value : integer;
  begin
    for i in 1 to tries loop
      bus_read(clk, b, readdata, address, value);
      if value mod 2 = 1 then
        return;
      end if;
    end loop;
    report what & " never came" severity failure;
  end procedure bus_poll;

  procedure expect(actual, expected : integer; what : string) is
  begin
    assert actual = expected
      report what & ": " & integer'image(actual) & ", expected " & integer'image(expected)
      severity failure;
  end procedure expect;

end package body tb_bus;
