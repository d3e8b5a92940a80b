-- The demo members' accounts at the stand-in: business number as the client holds it, user id.
insert into g4_member (mb_id, biz_num, mb_name) values
    ('demo1', '101-81-00001', '새한건자재'),
    ('demo2', '101-81-00002', '동방철강자재'),
    ('demo3', '101-81-00003', '한마음건재'),
    ('build1', '101-81-00004', '튼튼종합건설')
on duplicate key update biz_num = values(biz_num), mb_name = values(mb_name);
