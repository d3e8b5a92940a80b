-- Demo network, member2: DEMO3's sales tax invoice sent to DEMO1 on member1 (which holds its
-- copy).
select korvo_demo.sent_tax_invoice('DEMO3', '0001', 'DEMO1', 2);
