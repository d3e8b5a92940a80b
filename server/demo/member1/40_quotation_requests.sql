-- Demo network, member1: the requests for quotation kept on this server.
select korvo_demo.quotation_requests('m1');
