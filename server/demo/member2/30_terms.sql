-- Payment and delivery terms offered by the demo servers' lookups.
insert into stsetcon (stsecode, stsename) values
    ('001', '현금'), ('002', '어음'), ('003', '현금/어음'), ('004', '카드'), ('005', '월말결제')
on conflict do nothing;
insert into stdelicon (stdecode, stdename) values
    ('001', '현장도착도'), ('002', '상차도'), ('003', '공장도'), ('004', '창고도')
on conflict do nothing;
