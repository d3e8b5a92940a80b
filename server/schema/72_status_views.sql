-- What the sales and purchase status views read besides the documents' own columns.

-- The buyer's site a sales tax invoice was made for (with tmcmid, the buying member): the
-- views by customer name it through the site rows of the buyer's company.
alter table taxmast add column if not exists tmcscode varchar(10);
comment on column taxmast.tmcscode is 'site code of the buying member''s site (with tmcmid)';

-- The lists by date read a member's documents of a period.
create index if not exists supmast_member_date on supmast (site_member_mid, smdate);
create index if not exists estmast_member_date on estmast (member_mid, emdate);
