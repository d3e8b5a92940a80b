-- The demo members at the stand-in: user id, business number as the client holds it, name.
-- netctl opens a service account of the same name for each (the member id in lower case).
insert into g4_member (mb_id, biz_num, mb_name) values
    ('demo1', '101-81-00016', '새한건자재'),
    ('demo2', '101-81-00020', '동방철강자재'),
    ('demo3', '101-81-00035', '한마음건재'),
    ('build1', '101-81-00049', '튼튼종합건설')
on duplicate key update biz_num = values(biz_num), mb_name = values(mb_name);
