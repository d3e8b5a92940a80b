-- Demo network, central records on the base server: the four demo members with the server each
-- one lives on (korvo-m1, korvo-m2). The member's passwords stay on its own server.
select korvo_demo.partner('DEMO1', '0', 'korvo-m1', '새한건자재', '101-81-00016', '김새한', '서울특별시 강남구 테헤란로 101', '02', '555-0101', '010-2001-0001');
select korvo_demo.partner('DEMO2', '0', 'korvo-m1', '동방철강자재', '101-81-00020', '이동방', '서울특별시 송파구 올림픽로 202', '02', '555-0202', '010-2001-0002');
select korvo_demo.partner('DEMO3', '0', 'korvo-m2', '한마음건재', '101-81-00035', '박한마', '부산광역시 해운대구 센텀로 303', '051', '555-0303', '010-2001-0003');
select korvo_demo.partner('BUILD1', '1', 'korvo-m2', '튼튼종합건설', '101-81-00049', '최튼튼', '인천광역시 연수구 컨벤시아대로 404', '032', '555-0404', '010-2001-0004');

insert into notice(ntdate, ntno, ntedate, program_prgcode, ntdesc)
values ('20240102', '1', '99991231', '11', '데모 서버입니다. 자료는 언제든지 초기화될 수 있습니다.')
on conflict do nothing;

-- The member companies' sites as the central database lists them to their partners (the
-- customer-site lookups of the statement, return, A/S and tax windows read them here): the same
-- head office and second site each company keeps on its own server.
insert into site(member_mid, scode, sname, sbasis, ssect, shire, stdpay, stotal, sbuse, scuse,
                 sause, spuse, snuse, shuse, smuse, seuse, srdate, saddr1)
select v.mid, v.scode, v.sname, '0', '0', '1', '1', '1', '0', '0', '0', '0', '0', '0', '0', '0',
       '20240102', v.addr
  from (values ('DEMO1', '$$$$', '본사창고', '서울특별시 강남구 테헤란로 1'),
               ('DEMO1', 'S001', '판교창고', '경기도 성남시 분당구 판교로 2'),
               ('DEMO2', '$$$$', '본사창고', '서울특별시 강남구 테헤란로 1'),
               ('DEMO2', 'S001', '인천창고', '경기도 성남시 분당구 판교로 2'),
               ('DEMO3', '$$$$', '본사창고', '서울특별시 강남구 테헤란로 1'),
               ('DEMO3', 'S001', '김해창고', '경기도 성남시 분당구 판교로 2'),
               ('BUILD1', '$$$$', '본사창고', '서울특별시 강남구 테헤란로 1'),
               ('BUILD1', 'S001', '송도현장창고', '경기도 성남시 분당구 판교로 2'))
       as v(mid, scode, sname, addr)
on conflict do nothing;
select korvo_demo.builder_site_contacts();
