-- The adder put in place of the generated skeleton of add: sum = a + b, answered two
-- cycles after the start so that CYCLES has something to count.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity add_function is
  port (
    clk_i   : in  std_logic;
    reset_i : in  std_logic;
    start_i : in  std_logic;
    p_a_i   : in  std_logic_vector(15 downto 0);
    p_b_i   : in  std_logic_vector(15 downto 0);
    p_sum_o : out std_logic_vector(15 downto 0);
    done_o  : out std_logic
  );
end entity add_function;

architecture adder of add_function is
  signal stage : std_logic_vector(1 downto 0);
  signal sum   : unsigned(15 downto 0);
begin

  adding : process (clk_i)
  begin
    if rising_edge(clk_i) then
      if reset_i = '1' then
        stage <= "00";
        sum   <= (others => '0');
      else
        stage <= stage(0) & start_i;
        if start_i = '1' then
          sum <= unsigned(p_a_i) + unsigned(p_b_i);
        end if;
      end if;
    end if;
  end process adding;

  done_o  <= stage(1);
  p_sum_o <= std_logic_vector(sum);

end architecture adder;
