-- scale by hand: *value = *value * gain / 4, the value read from and written to the shared
-- memory at the address of p_value_i; the division truncates toward zero, as C's does.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity scale_function is
  port (
    clk_i           : in  std_logic;
    reset_i         : in  std_logic;
    start_i         : in  std_logic;
    p_value_i : in  std_logic_vector(15 downto 0);
    p_value_o : out std_logic_vector(15 downto 0);
    words_value_i : in  std_logic_vector(15 downto 0);
    p_gain_i : in  std_logic_vector(15 downto 0);
    mem_request_o   : out std_logic;
    mem_grant_i     : in  std_logic;
    mem_address_o   : out std_logic_vector(14 downto 0);
    mem_write_o     : out std_logic;
    mem_writedata_o : out std_logic_vector(15 downto 0);
    mem_readdata_i  : in  std_logic_vector(15 downto 0);
    done_o          : out std_logic
  );
end entity scale_function;

architecture rtl of scale_function is
  type t_state is (idle, reading, computing, writing);
  signal state   : t_state;
  signal address : std_logic_vector(14 downto 0);
  signal gain    : signed(15 downto 0);
begin

  process (clk_i)
    variable product : signed(31 downto 0);
  begin
    if rising_edge(clk_i) then
      done_o <= '0';
      if reset_i = '1' then
        state <= idle;
        mem_request_o <= '0';
        mem_write_o <= '0';
        p_value_o <= (others => '0');
      else
        case state is
          when idle =>
            if start_i = '1' then
              address <= p_value_i(14 downto 0);
              gain <= signed(p_gain_i);
              p_value_o <= p_value_i;
              mem_address_o <= p_value_i(14 downto 0);
              mem_request_o <= '1';
              state <= reading;
            end if;
          when reading =>
            if mem_grant_i = '1' then
              mem_request_o <= '0';
              state <= computing;
            end if;
          when computing =>
            product := signed(mem_readdata_i) * gain;
            if product < 0 then
              product := product + 3;
            end if;
            mem_writedata_o <= std_logic_vector(resize(shift_right(product, 2), 16));
            mem_address_o <= address;
            mem_write_o <= '1';
            mem_request_o <= '1';
            state <= writing;
          when writing =>
            if mem_grant_i = '1' then
              mem_request_o <= '0';
              mem_write_o <= '0';
              done_o <= '1';
              state <= idle;
            end if;
        end case;
      end if;
    end if;
  end process;

end architecture rtl;
