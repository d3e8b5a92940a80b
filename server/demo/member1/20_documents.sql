-- Demo network, member1: a year of documents of each seller of this server.
select korvo_demo.year_of_documents('DEMO1', 0.11);
select korvo_demo.year_of_documents('DEMO2', 0.22);
