-- Demo network, member2: a year of documents of each seller of this server.
select korvo_demo.year_of_documents('DEMO3', 0.33);
