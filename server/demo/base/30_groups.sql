-- Demo network, the classes the demo sellers declare on the central database (the
-- classification itself is in ../04_groups.sql, on every server).
insert into membergroup (member_mid, gcode0, gcode1, gcode2, gcode3) values
    ('DEMO1', '00', '01', '001', '001'), ('DEMO1', '00', '01', '002', '001'),
    ('DEMO2', '00', '02', '001', '001'), ('DEMO2', '00', '02', '002', '001'),
    ('DEMO3', '00', '03', '002', '001')
on conflict do nothing;
