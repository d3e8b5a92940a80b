-- Demo network, member server 1 (korvo-m1): the sellers DEMO1 and DEMO2.
select korvo_demo.company('DEMO1', 'Demo1!', 'MASTER1', 'admin1', '0', 'korvo-m1', '새한건자재', '101-81-00016', '김새한', '서울특별시 강남구 테헤란로 101', '02', '555-0101', '010-2001-0001');
select korvo_demo.company('DEMO2', 'Demo2!', 'MASTER2', 'admin2', '0', 'korvo-m1', '동방철강자재', '101-81-00020', '이동방', '서울특별시 송파구 올림픽로 202', '02', '555-0202', '010-2001-0002');
select korvo_demo.partner('DEMO3', '0', 'korvo-m2', '한마음건재', '101-81-00035', '박한마', '부산광역시 해운대구 센텀로 303', '051', '555-0303', '010-2001-0003');
select korvo_demo.partner('BUILD1', '1', 'korvo-m2', '튼튼종합건설', '101-81-00049', '최튼튼', '인천광역시 연수구 컨벤시아대로 404', '032', '555-0404', '010-2001-0004');

select korvo_demo.member_data('DEMO1', 'KIM1', 'kim1', '김영업', 'LEE1', 'lee1', '이조회', '판교창고', 1.0);
select korvo_demo.member_data('DEMO2', 'KIM2', 'kim2', '김철수', 'LEE2', 'lee2', '이영희', '인천창고', 1.05);

select korvo_demo.customer('DEMO1', '0001', '동방철강자재', '101-81-00020', '이동방', '010-2001-0002');
select korvo_demo.customer('DEMO1', '0002', '한마음건재', '101-81-00035', '박한마', '010-2001-0003');
select korvo_demo.customer('DEMO1', '0003', '튼튼종합건설', '101-81-00049', '최튼튼', '010-2001-0004');
select korvo_demo.outside_customers('DEMO1');
select korvo_demo.customer('DEMO2', '0001', '새한건자재', '101-81-00016', '김새한', '010-2001-0001');
select korvo_demo.customer('DEMO2', '0002', '한마음건재', '101-81-00035', '박한마', '010-2001-0003');
select korvo_demo.customer('DEMO2', '0003', '튼튼종합건설', '101-81-00049', '최튼튼', '010-2001-0004');
select korvo_demo.outside_customers('DEMO2');
