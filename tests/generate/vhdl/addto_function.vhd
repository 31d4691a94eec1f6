-- The adder put in place of the generated skeleton of addto: the word of the shared memory
-- at address total gets x added, through the block's memory port.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity addto_function is
  port (
    clk_i           : in  std_logic;
    reset_i         : in  std_logic;
    start_i         : in  std_logic;
    p_total_i       : in  std_logic_vector(15 downto 0);
    p_total_o       : out std_logic_vector(15 downto 0);
    words_total_i   : in  std_logic_vector(15 downto 0);
    p_x_i           : in  std_logic_vector(15 downto 0);
    mem_request_o   : out std_logic;
    mem_grant_i     : in  std_logic;
    mem_address_o   : out std_logic_vector(14 downto 0);
    mem_write_o     : out std_logic;
    mem_writedata_o : out std_logic_vector(15 downto 0);
    mem_readdata_i  : in  std_logic_vector(15 downto 0);
    done_o          : out std_logic
  );
end entity addto_function;

architecture adder of addto_function is
  type t_state is (idle, reading, waiting, writing, finished);
  signal state : t_state;
begin

  adding : process (clk_i)
  begin
    if rising_edge(clk_i) then
      if reset_i = '1' then
        state <= idle;
      else
        case state is
          when idle =>
            if start_i = '1' then
              state <= reading;
            end if;
          when reading =>
            if mem_grant_i = '1' then
              state <= waiting;
            end if;
          when waiting =>
            state <= writing;
          when writing =>
            if mem_grant_i = '1' then
              state <= finished;
            end if;
          when finished =>
            state <= idle;
        end case;
      end if;
    end if;
  end process adding;

  mem_request_o   <= '1' when state = reading or state = writing else '0';
  mem_write_o     <= '1' when state = writing else '0';
  mem_address_o   <= p_total_i(14 downto 0);
  done_o          <= '1' when state = finished else '0';
  p_total_o       <= p_total_i;

  -- The read data arrives in the cycle after the grant and stays until the next read.
  mem_writedata_o <= std_logic_vector(unsigned(mem_readdata_i) + unsigned(p_x_i));

end architecture adder;
