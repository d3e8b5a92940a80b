-- Demo network, member1: a month of tax invoices of each seller of this server.
select korvo_demo.month_of_tax_invoices('DEMO1', 0.13);
select korvo_demo.month_of_tax_invoices('DEMO2', 0.23);
