-- The block put in place of the generated skeleton of lift in the memory fixture: to = from + k,
-- through the block's memory port. It reads from, waits six cycles and only then uses the
-- word it read, so that word must hold while drop reads its own in between; to is an out
-- parameter, whose address the block learns at START like any other by-reference one.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity lift_function is
  port (
    clk_i           : in  std_logic;
    reset_i         : in  std_logic;
    start_i         : in  std_logic;
    p_from_i        : in  std_logic_vector(15 downto 0);
    words_from_i    : in  std_logic_vector(15 downto 0);
    p_to_i          : in  std_logic_vector(15 downto 0);
    p_to_o          : out std_logic_vector(15 downto 0);
    words_to_i      : in  std_logic_vector(15 downto 0);
    p_k_i           : in  std_logic_vector(15 downto 0);
    mem_request_o   : out std_logic;
    mem_grant_i     : in  std_logic;
    mem_address_o   : out std_logic_vector(14 downto 0);
    mem_write_o     : out std_logic;
    mem_writedata_o : out std_logic_vector(15 downto 0);
    mem_readdata_i  : in  std_logic_vector(15 downto 0);
    done_o          : out std_logic
  );
end entity lift_function;

architecture late of lift_function is
  type t_state is (idle, reading, waiting, writing, finished);
  signal state : t_state;
  signal delay : natural range 0 to 6;
begin

  lifting : process (clk_i)
  begin
    if rising_edge(clk_i) then
      if reset_i = '1' then
        state <= idle;
        delay <= 0;
      else
        -- An if chain, not a case: the open synthesis leaves latches behind a case.
        if state = idle then
          if start_i = '1' then
            state <= reading;
          end if;
        elsif state = reading then
          if mem_grant_i = '1' then
            state <= waiting;
            delay <= 6;
          end if;
        elsif state = waiting then
          if delay = 0 then
            state <= writing;
          else
            delay <= delay - 1;
          end if;
        elsif state = writing then
          if mem_grant_i = '1' then
            state <= finished;
          end if;
        else
          state <= idle;
        end if;
      end if;
    end if;
  end process lifting;

  mem_request_o   <= '1' when state = reading or state = writing else '0';
  mem_write_o     <= '1' when state = writing else '0';
  mem_address_o   <= p_from_i(14 downto 0) when state = reading else p_to_i(14 downto 0);
  mem_writedata_o <= std_logic_vector(unsigned(mem_readdata_i) + unsigned(p_k_i));
  p_to_o          <= p_to_i;
  done_o          <= '1' when state = finished else '0';

end architecture late;
