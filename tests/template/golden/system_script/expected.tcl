# synthesis script of the system
set vhdl_dir "/w/demo/vhdl_dir/"
# processor ctl: 1 hardware functions
read_vhdl "$vhdl_dir/functions_dir/step.vhd"
# processor root: 2 hardware functions
read_vhdl "$vhdl_dir/functions_dir/filter.vhd"
read_vhdl "$vhdl_dir/ctlmanager.vhd"
read_vhdl "$vhdl_dir/shared_ram.vhd"
puts "[format %d 0] done, 100% of {it}"
