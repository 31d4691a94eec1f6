-- The block put in place of the generated skeleton of drop in the memory fixture: every word
-- of the region to, as long as words_to_i says, becomes from - k. It reads from at once, then
-- writes the region.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity drop_function is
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
end entity drop_function;

architecture early of drop_function is
  type t_state is (idle, reading, writing, finished);
  signal state   : t_state;
  signal written : unsigned(15 downto 0);
begin

  dropping : process (clk_i)
  begin
    if rising_edge(clk_i) then
      if reset_i = '1' then
        state   <= idle;
        written <= (others => '0');
      else
        -- An if chain, not a case: the open synthesis leaves latches behind a case.
        if state = idle then
          if start_i = '1' then
            state   <= reading;
            written <= (others => '0');
          end if;
        elsif state = reading then
          if mem_grant_i = '1' then
            state <= writing;
          end if;
        elsif state = writing then
          if mem_grant_i = '1' then
            if written = unsigned(words_to_i) - 1 then
              state <= finished;
            else
              written <= written + 1;
            end if;
          end if;
        else
          state <= idle;
        end if;
      end if;
    end if;
  end process dropping;

  mem_request_o   <= '1' when state = reading or state = writing else '0';
  mem_write_o     <= '1' when state = writing else '0';
  mem_address_o   <= p_from_i(14 downto 0) when state = reading
                     else std_logic_vector(unsigned(p_to_i(14 downto 0)) + written(14 downto 0));
  mem_writedata_o <= std_logic_vector(unsigned(mem_readdata_i) - unsigned(p_k_i));
  p_to_o          <= p_to_i;
  done_o          <= '1' when state = finished else '0';

end architecture early;
