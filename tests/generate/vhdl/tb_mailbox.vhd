-- Both sides of the mailbox of the slave processor function checksum(int *sum, int word)
-- of the dsp example: the caller writes the parameters and START through checksummanager,
-- the slave (in place of its core, g_standin_core false) sees PENDING, reads the inputs,
-- writes the output and DONE, and the caller sees DONE and the result; a second call that the
-- slave ends without writing OUT gives the first call's result again.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use work.tb_bus.all;

entity tb_mailbox is
end entity tb_mailbox;

architecture bench of tb_mailbox is
  signal clk       : std_logic := '0';
  signal reset     : std_logic := '1';
  signal running   : boolean := true;
  signal caller    : t_bus := c_bus_idle;
  signal slave     : t_bus := c_bus_idle;
  signal caller_rd : std_logic_vector(15 downto 0);
  signal caller_q  : std_logic_vector(15 downto 0) := (others => '0');
  signal slave_rd  : std_logic_vector(15 downto 0);
  signal call      : std_logic;
  signal busy      : std_logic;
  signal done      : std_logic;
  signal sum_in    : std_logic_vector(15 downto 0);
  signal sum_out   : std_logic_vector(15 downto 0);
  signal word_in   : std_logic_vector(15 downto 0);
  signal slave_done : boolean := false;
begin

  clk <= not clk after 5 ns when running else '0';

  registers : entity work.checksummanager
    port map (clk_i => clk, reset_i => reset, sel_i => caller.chipselect,
              address_i => caller.address(7 downto 0), write_i => caller.write,
              writedata_i => caller.writedata, p_sum_o => sum_in, p_sum_i => sum_out,
              p_word_o => word_in, call_o => call, busy_i => busy, done_i => done,
              readdata_o => caller_rd);

  mailbox : entity work.checksumcontroller
    generic map (g_standin_core => false)
    port map (clk_i => clk, reset_i => reset, call_i => call, busy_o => busy, done_o => done,
              p_sum_i => sum_in, p_word_i => word_in, p_sum_o => sum_out,
              core_address_i => slave.address, core_chipselect_i => slave.chipselect,
              core_read_i => slave.read, core_write_i => slave.write,
              core_writedata_i => slave.writedata, core_readdata_o => slave_rd);

  -- The caller's read data register, which the system holds in front of the manager.
  caller_read : process (clk)
  begin
    if rising_edge(clk) then
      if caller.chipselect = '1' and caller.read = '1' then
        caller_q <= caller_rd;
      end if;
    end if;
  end process caller_read;

  main : process
    variable value : integer;
  begin
    wait until rising_edge(clk);
    reset <= '0';
    bus_write(clk, caller, 2, 7);
    bus_write(clk, caller, 3, 5);
    bus_write(clk, caller, 0, 1);
    bus_read(clk, caller, caller_q, 0, value);
    expect(value, 2, "caller STATUS while the slave serves");
    -- START while busy is ignored and so is a parameter write.
    bus_write(clk, caller, 3, 99);
    bus_write(clk, caller, 0, 1);
    bus_poll(clk, caller, caller_q, 0, 50, "DONE at the caller");
    bus_read(clk, caller, caller_q, 2, value);
    expect(value, 222, "sum given back");
    bus_read(clk, caller, caller_q, 1, value);
    assert value > 0 report "CYCLES counted nothing" severity failure;
    assert slave_done report "the slave did not finish" severity failure;
    -- A second call, which the slave ends without writing OUT: the caller reads the output of
    -- the call before.
    bus_write(clk, caller, 0, 1);
    bus_poll(clk, caller, caller_q, 0, 50, "DONE of the second call");
    bus_read(clk, caller, caller_q, 2, value);
    expect(value, 222, "sum of a call whose slave wrote no OUT");
    report "tb_mailbox passed";
    running <= false;
    wait;
  end process main;

  processor : process
    variable value : integer;
    variable sum   : integer;
    variable word  : integer;
  begin
    wait until falling_edge(reset);
    bus_read(clk, slave, slave_rd, 0, value);
    expect(value, 0, "PENDING before the call");
    bus_poll(clk, slave, slave_rd, 0, 50, "PENDING");
    bus_read(clk, slave, slave_rd, 2, sum);
    bus_read(clk, slave, slave_rd, 3, word);
    expect(sum, 7, "IN 1, sum");
    expect(word, 5, "IN 2, word");
    bus_write(clk, slave, 2, sum * 31 + word);
    bus_write(clk, slave, 0, 1);
    bus_read(clk, slave, slave_rd, 0, value);
    expect(value, 0, "PENDING after DONE");
    bus_read(clk, slave, slave_rd, 3, word);
    expect(word, 5, "IN 2 after the ignored write while busy");
    slave_done <= true;
    bus_poll(clk, slave, slave_rd, 0, 50, "PENDING of the second call");
    bus_write(clk, slave, 0, 1);
    wait;
  end process processor;

end architecture bench;
