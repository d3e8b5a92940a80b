-- Demo network: the classification of construction materials. Every server holds it: the
-- central database for the declared classes, the members' databases for their materials' classes
-- and the material windows' pickers.
insert into group1 (gcode1, gname1) values
    ('01', '시멘트/골재'), ('02', '철강재'), ('03', '목재/합판'), ('04', '마감재')
on conflict do nothing;
insert into group2 (group1_gcode1, gcode2, gname2) values
    ('01', '001', '시멘트'), ('01', '002', '골재'), ('01', '003', '레미콘'),
    ('02', '001', '철근'), ('02', '002', '형강'),
    ('03', '001', '각재'), ('03', '002', '합판'),
    ('04', '001', '타일'), ('04', '002', '도장재')
on conflict do nothing;
insert into group3 (group2_group1_gcode1, group2_gcode2, gcode3, gname3) values
    ('01', '001', '001', '보통포틀랜드시멘트'), ('01', '001', '002', '백시멘트'),
    ('01', '001', '003', '레미탈'),
    ('01', '002', '001', '모래'), ('01', '002', '002', '자갈'), ('01', '002', '003', '쇄석'),
    ('01', '003', '001', '일반 레미콘'),
    ('02', '001', '001', '이형철근'), ('02', '001', '002', '원형철근'),
    ('02', '002', '001', 'H형강'), ('02', '002', '002', 'ㄱ형강'),
    ('03', '001', '001', '구조용 각재'), ('03', '002', '001', '일반 합판'),
    ('03', '002', '002', '코팅 합판'),
    ('04', '001', '001', '자기질 타일'), ('04', '002', '001', '수성 페인트')
on conflict do nothing;
insert into group4 (group3_group2_group1_gcode1, group3_group2_gcode2, group3_gcode3, gcode4, gname4) values
    ('01', '001', '001', '001', '1종'), ('01', '001', '001', '002', '3종'),
    ('02', '001', '001', '001', 'SD400'), ('02', '001', '001', '002', 'SD500')
on conflict do nothing;
