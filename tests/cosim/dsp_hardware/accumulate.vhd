-- accumulate by hand: total = total + x, one cycle after start.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity accumulate_function is
  port (
    clk_i           : in  std_logic;
    reset_i         : in  std_logic;
    start_i         : in  std_logic;
    p_total_i : in  std_logic_vector(15 downto 0);
    p_total_o : out std_logic_vector(15 downto 0);
    p_x_i : in  std_logic_vector(15 downto 0);
    mem_request_o   : out std_logic;
    mem_grant_i     : in  std_logic;
    mem_address_o   : out std_logic_vector(14 downto 0);
    mem_write_o     : out std_logic;
    mem_writedata_o : out std_logic_vector(15 downto 0);
    mem_readdata_i  : in  std_logic_vector(15 downto 0);
    done_o          : out std_logic
  );
end entity accumulate_function;

architecture rtl of accumulate_function is
begin

  process (clk_i)
  begin
    if rising_edge(clk_i) then
      if reset_i = '1' then
        p_total_o <= (others => '0');
        done_o <= '0';
      else
        done_o <= start_i;
        if start_i = '1' then
          p_total_o <= std_logic_vector(signed(p_total_i) + signed(p_x_i));
        end if;
      end if;
    end if;
  end process;

  mem_request_o   <= '0';
  mem_address_o   <= (others => '0');
  mem_write_o     <= '0';
  mem_writedata_o <= (others => '0');

end architecture rtl;
