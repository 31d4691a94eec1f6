-- multiplexer of 3 inputs of 16 bits
library ieee;
use ieee.std_logic_1164.all;

entity mux3_16 is
  port (
    input1 : in std_logic_vector(15 downto 0);
    input2 : in std_logic_vector(15 downto 0);
    input3 : in std_logic_vector(15 downto 0);
    sel : in std_logic_vector(1 downto 0);
    output : out std_logic_vector(15 downto 0));
end mux3_16;

architecture rtl of mux3_16 is
begin
  with sel select output <=
    input1 when "00",
    input2 when "01",
    input3 when others;
end rtl;
