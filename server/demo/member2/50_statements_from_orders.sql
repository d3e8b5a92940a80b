-- Demo network, member2: DEMO1's order to DEMO3 as the copy its send left here, and DEMO3's
-- statement to DEMO1 (member1) made from it; DEMO1's server holds the order and the copy the
-- statement's send left there.
select korvo_demo.cross_order();
select korvo_demo.cross_statement();
