-- Demo network, member1: BUILD1's order request to DEMO1.
select korvo_demo.order_request();
