-- Demo network, member1: the notices between the demo members kept on this server.
select korvo_demo.notices();
