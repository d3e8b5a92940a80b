-- Demo network, member1: sales tax invoices sent to DEMO1 by DEMO2 (this server: read where
-- it is) and by DEMO3 (member2: the copy the send left here, with the sender's site and its
-- customer row for DEMO1).
select korvo_demo.sent_tax_invoice('DEMO2', '0001', 'DEMO1', 1);
insert into site (member_mid, scode, sname)
select 'DEMO3', '$$$$', '본사창고'
 where not exists (select 1 from site where member_mid = 'DEMO3' and scode = '$$$$');
select korvo_demo.customer('DEMO3', '0001', '새한건자재', '101-81-00016', '김새한', '010-2001-0001')
 where not exists (select 1 from customer where member_mid = 'DEMO3' and ccode = '0001');
select korvo_demo.sent_tax_invoice('DEMO3', '0001', 'DEMO1', 2);
