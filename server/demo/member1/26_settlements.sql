-- Demo network, member1: two months of payments and collections of each seller of this server.
select korvo_demo.two_months_of_settlements('DEMO1', 0.31);
select korvo_demo.two_months_of_settlements('DEMO2', 0.37);
