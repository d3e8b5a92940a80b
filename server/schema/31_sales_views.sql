-- The customer price view of the entry windows: one row per customer price of a member, with
-- the customer's name and kind ("0" both, "1" supplier, "2" buyer). It reads with the rights of
-- the session that queries it, so each member sees only its own rows.
create or replace view vw_custupr with (security_invoker = true) as
select p.customer_member_mid id, p.cuscode scode, p.stitem_stcode stcode, p.customer_ccode ccode,
       c.cchk, c.cname, p.cuupr1 upr1, p.cuupr2 upr2, p.cuupr3 upr3, p.cuupr4 upr4,
       p.cuupr5 upr5, p.cuupr6 upr6, p.cuupr7 upr7
  from custupr p
  join customer c on c.member_mid = p.customer_member_mid and c.ccode = p.customer_ccode;
