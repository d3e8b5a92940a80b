-- Demo network, member server 2 (korvo-m2): the seller DEMO3 and the construction company BUILD1.
select korvo_demo.company('DEMO3', 'Demo3!', 'MASTER3', 'admin3', '0', 'korvo-m2', '한마음건재', '101-81-00035', '박한마', '부산광역시 해운대구 센텀로 303', '051', '555-0303', '010-2001-0003');
select korvo_demo.company('BUILD1', 'Build1!', 'MASTERB', 'adminb', '1', 'korvo-m2', '튼튼종합건설', '101-81-00049', '최튼튼', '인천광역시 연수구 컨벤시아대로 404', '032', '555-0404', '010-2001-0004');
select korvo_demo.partner('DEMO1', '0', 'korvo-m1', '새한건자재', '101-81-00016', '김새한', '서울특별시 강남구 테헤란로 101', '02', '555-0101', '010-2001-0001');
select korvo_demo.partner('DEMO2', '0', 'korvo-m1', '동방철강자재', '101-81-00020', '이동방', '서울특별시 송파구 올림픽로 202', '02', '555-0202', '010-2001-0002');

select korvo_demo.member_data('DEMO3', 'KIM3', 'kim3', '김부산', 'LEE3', 'lee3', '이해운', '김해창고', 0.97);
select korvo_demo.member_data('BUILD1', 'PARKB', 'parkb', '박현장', 'CHOIB', 'choib', '최공무', '송도현장창고', 1.0);
select korvo_demo.builder_site_contacts();
-- BUILD1's office user works for every site (no warehouse code), so the sellers' notices to
-- BUILD1 reach that user.
update puser set puscode = null where member_mid = 'BUILD1' and puid = 'CHOIB';

select korvo_demo.customer('DEMO3', '0001', '새한건자재', '101-81-00016', '김새한', '010-2001-0001');
select korvo_demo.customer('DEMO3', '0002', '동방철강자재', '101-81-00020', '이동방', '010-2001-0002');
select korvo_demo.customer('DEMO3', '0003', '튼튼종합건설', '101-81-00049', '최튼튼', '010-2001-0004');
select korvo_demo.outside_customers('DEMO3');
select korvo_demo.customer('BUILD1', '0001', '새한건자재', '101-81-00016', '김새한', '010-2001-0001');
select korvo_demo.customer('BUILD1', '0002', '동방철강자재', '101-81-00020', '이동방', '010-2001-0002');
select korvo_demo.customer('BUILD1', '0003', '한마음건재', '101-81-00035', '박한마', '010-2001-0003');
select korvo_demo.outside_customers('BUILD1');
