-- Demo network, central records on the base server: the four demo members with the server each
-- one lives on (korvo-m1, korvo-m2). The member's passwords stay on its own server.
select korvo_demo.partner('DEMO1', '0', 'korvo-m1', '새한건자재', '101-81-00001', '김새한', '서울특별시 강남구 테헤란로 101', '02', '555-0101', '010-2001-0001');
select korvo_demo.partner('DEMO2', '0', 'korvo-m1', '동방철강자재', '101-81-00002', '이동방', '서울특별시 송파구 올림픽로 202', '02', '555-0202', '010-2001-0002');
select korvo_demo.partner('DEMO3', '0', 'korvo-m2', '한마음건재', '101-81-00003', '박한마', '부산광역시 해운대구 센텀로 303', '051', '555-0303', '010-2001-0003');
select korvo_demo.partner('BUILD1', '1', 'korvo-m2', '튼튼종합건설', '101-81-00004', '최튼튼', '인천광역시 연수구 컨벤시아대로 404', '032', '555-0404', '010-2001-0004');

insert into notice(ntdate, ntno, ntedate, program_prgcode, ntdesc)
values ('20240102', '1', '99991231', '11', '데모 서버입니다. 자료는 언제든지 초기화될 수 있습니다.')
on conflict do nothing;
