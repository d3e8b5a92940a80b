-- Demo network, member2: DEMO3's statement to DEMO1 (member1) made from DEMO1's order; DEMO1's
-- server holds the order and the copy the send left there.
select korvo_demo.cross_statement();
