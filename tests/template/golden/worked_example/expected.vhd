-- system root
-- fir: 2 parameters, select 10

-- mul: 3 parameters, select 11
-- done
