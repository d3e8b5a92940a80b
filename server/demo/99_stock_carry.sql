-- The demo load is a bulk path: it ends by bringing every member's carried-forward stock months
-- up to date, so that the first stock view reads them instead of building them.
select korvo_admin_stock_carry_refresh(m.sudtmid)
  from (select distinct sudtmid from sudtotal) m;
