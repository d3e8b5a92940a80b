-- Demo network: helpers that the demo files of every server call (netctl loads the files of
-- server/demo on every server before those of the server's own folder).
-- Demo data only; the functions live in their own schema and write fixed, made-up companies.

create schema if not exists korvo_demo;

-- The member and company rows of one member company. Passwords are given in the clear here and
-- stored as hashes by the table's trigger; a partner's copy carries no passwords at all.
create or replace function korvo_demo.company(
    p_mid text, p_mpw text, p_mmsid text, p_mmspw text, p_mchk text, p_mserver text,
    p_ename text, p_eno text, p_owner text, p_addr text, p_ddd text, p_tel text, p_hp text)
returns void language plpgsql as $$
begin
    insert into member(mid, mpw, mmsid, mmspw, mchk, mgubn, mmail, mopen, medate, mserver, mwebpage)
    values (p_mid, p_mpw, p_mmsid, p_mmspw, p_mchk, '0', '', '0', '20240102', p_mserver, '0')
    on conflict (mid) do update set mpw = excluded.mpw, mmsid = excluded.mmsid,
        mmspw = excluded.mmspw, mchk = excluded.mchk, mserver = excluded.mserver;
    insert into enter(member_mid, ecode, egubn, eno, ename, esname, eowner, eman, ezipcode, eaddr1,
                      eaddr2, ddd_ddno, etel, estatus, eitem, eemail, edate, erank, efund, esale,
                      esmshp, etman, etemail, ethp)
    values (p_mid, '00', '0', p_eno, p_ename, '', p_owner, p_owner, '06236', p_addr,
            '1층', p_ddd, p_tel, '도소매', '건축자재', lower(p_mid) || '@demo.example', '20100301',
            0, 0, 0, p_hp, p_owner, lower(p_mid) || '@demo.example', p_hp)
    on conflict (member_mid, ecode) do update set eno = excluded.eno, ename = excluded.ename;
end $$;

-- A partner's member and company rows as they stand in another member's database.
create or replace function korvo_demo.partner(
    p_mid text, p_mchk text, p_mserver text, p_ename text, p_eno text, p_owner text, p_addr text,
    p_ddd text, p_tel text, p_hp text)
returns void language plpgsql as $$
begin
    -- A member whose own rows are on this server already keeps them as they are.
    if exists (select 1 from member where mid = p_mid) then
        return;
    end if;
    perform korvo_demo.company(p_mid, null, null, null, p_mchk, p_mserver, p_ename, p_eno, p_owner,
                               p_addr, p_ddd, p_tel, p_hp);
end $$;

-- The program's menu entries (codes of the main menu), needed for the users' rights.
create or replace function korvo_demo.menu_codes() returns setof text language sql as $$
    select unnest(array[
        'Customer', 'Upr', 'UprJ', 'Custupr', 'Custupr1', 'Item', 'Scode', 'Hcode', 'Bcode',
        'Sanction', 'PUser', 'ViwOrd', 'Sup', 'SupView', 'ViwFav', 'Estimate', 'EstView', 'Hin',
        'Los', 'ViewOut', 'ViewOutS', 'Fav', 'Order', 'War', 'Giv', 'ViewIn', 'ViewInS',
        'FavSlip', 'SendSup', 'SendTax', 'TaxM', 'TaxViewO', 'TaxT', 'TaxO', 'TaxMI', 'TaxViewI',
        'TaxTI', 'TaxI', 'ViwNote', 'ViwTAXIO', 'ItemIO', 'ItemIO2', 'ItemYIO', 'Print', 'Config',
        'ReMem', 'MemGrp', 'ViwTot', 'ViewYIO', 'BusiCard', 'CashItem', 'Cash', 'AS', 'ViwAs',
        'ViwSche'])
$$;

-- Names of the menu entries (the captions of the main menu).
create or replace function korvo_demo.menu_names() returns table (code text, name text)
language sql as $$
    select * from (values
        ('Customer', '거래처정보'),
        ('Upr', '취급자재추가'),
        ('UprJ', '취급자재(재고/동의어)'),
        ('Custupr', '거래처별 단가입력'),
        ('Custupr1', '거래처별 단가조회'),
        ('Item', '자재구분'),
        ('Scode', '창고코드'),
        ('Hcode', '위치코드'),
        ('Bcode', '은행코드'),
        ('Sanction', '결재선정보'),
        ('PUser', '사용자정보'),
        ('ViwOrd', '발주요청조회'),
        ('Sup', '거래명세서작성'),
        ('SupView', '거래명세서조회'),
        ('ViwFav', '견적의뢰조회'),
        ('Estimate', '견적서작성'),
        ('EstView', '견적서조회'),
        ('Hin', '반품입고관리'),
        ('Los', '파손폐기관리'),
        ('ViewOut', '거래처별 매출현황'),
        ('ViewOutS', '창고별 매출현황'),
        ('Fav', '견적의뢰서작성'),
        ('Order', '발주서작성 및 전송'),
        ('War', '입고전표작성'),
        ('Giv', '반품출고관리'),
        ('ViewIn', '거래처별 매입현황'),
        ('ViewInS', '기간/창고별 매입현황'),
        ('FavSlip', '견적발송조회'),
        ('SendSup', '납품요청/구매조회'),
        ('SendTax', '매입세금계산서조회(전송분)'),
        ('TaxM', '매출세금계산서 작성'),
        ('TaxViewO', '매출세금계산서 조회'),
        ('TaxT', '미수금/수금관리'),
        ('TaxO', '수금현황/받을어음'),
        ('TaxMI', '매입세금계산서 작성'),
        ('TaxViewI', '매입세금계산서 조회'),
        ('TaxTI', '미지급/지급관리'),
        ('TaxI', '지급현황/지급어음'),
        ('ViwNote', '어음달력보기'),
        ('ViwTAXIO', '폐기세금계산서조회'),
        ('ItemIO', '자재수불조회'),
        ('ItemIO2', '자재수불조회(상세)'),
        ('ItemYIO', '자재입/출고(년도별)'),
        ('Print', '보고서출력'),
        ('Config', '환경설정'),
        ('ReMem', '회원정보수정'),
        ('MemGrp', '취급자재분류'),
        ('ViwTot', '매출/매입'),
        ('ViewYIO', '년도별 매출/매입현황'),
        ('BusiCard', '명함관리'),
        ('CashItem', '계정관리'),
        ('Cash', '금전출납부'),
        ('AS', 'A/S 관리'),
        ('ViwAs', 'A/S 조회'),
        ('ViwSche', '일정관리')
    ) as v(code, name)
$$;


-- Everything a member keeps in its own database: two users with rights (the first may do
-- everything, the second may only look at sales and is kept out of tax invoices), settings, the
-- head-office warehouse and a second one, twenty handled materials and the given customers.
create or replace function korvo_demo.member_data(
    p_mid text, p_user1 text, p_user1pw text, p_user1name text, p_user2 text, p_user2pw text,
    p_user2name text, p_site2 text, p_price_step numeric)
returns void language plpgsql as $body$
declare
    v_code text;
    i int;
    m record;
begin
    -- The program's menu entries, named as the menu names them.
    insert into prgmenu(program_prgcode, pmcode, pmname)
    select '11', c, coalesce(n.name, c)
      from korvo_demo.menu_codes() c
      left join korvo_demo.menu_names() n on n.code = c
    on conflict (program_prgcode, pmcode) do update set pmname = excluded.pmname;

    insert into puser(member_mid, program_prgcode, puid, pupw, puname, pcuse, pustate, puauthkey,
                      pbuse, pause, ppuse, pnuse, peuse, puscode, ptemail, pthp)
    values (p_mid, '11', p_user1, p_user1pw, p_user1name, '0', '1', null, '1', '1', '1', '1', '1',
            '$$$$', lower(p_user1) || '@demo.example', '010-1234-5678'),
           (p_mid, '11', p_user2, p_user2pw, p_user2name, '0', '1', null, '1', '1', '1', '1', '1',
            '$$$$', lower(p_user2) || '@demo.example', '010-8765-4321')
    on conflict do nothing;

    for v_code in select * from korvo_demo.menu_codes() loop
        insert into menulimit(puser_member_mid, puser_program_prgcode, puser_puid, mncode, mnlimit)
        values (p_mid, '11', p_user1, v_code, '0'),
               (p_mid, '11', p_user2, v_code,
                case when v_code like 'Tax%' then '2'
                     when v_code in ('Sup', 'Estimate', 'Customer', 'Upr') then '1'
                     else '0' end)
        on conflict do nothing;
    end loop;

    insert into moption(member_mid, moeday, mofree, mupr, mbchk, mbupr, meuprname1, meuprname2,
                        meuprname3, meuprname4)
    values (p_mid, 25, '', '0', '', '', '표준단가', '공시단가', '현장단가', '도매단가')
    on conflict do nothing;

    insert into site(member_mid, scode, sname, sbasis, ssect, shire, stdpay, stotal, sbuse, scuse,
                     sause, spuse, snuse, shuse, smuse, seuse, srdate, saddr1)
    values (p_mid, '$$$$', '본사창고', '0', '0', '1', '1', '1', '0', '0', '0', '0', '0', '0', '0',
            '0', '20240102', '서울특별시 강남구 테헤란로 1'),
           (p_mid, 'S001', p_site2, '0', '0', '1', '1', '1', '0', '0', '0', '0', '0', '0', '0',
            '0', '20240102', '경기도 성남시 분당구 판교로 2')
    on conflict do nothing;

    i := 0;
    for m in select * from (values
        ('레미콘', '25-24-150', 'M3', 68000, '100000000013'),
        ('시멘트', '40KG', '포', 5200, '100000000001'),
        ('철근', 'SD400 D10', 'TON', 910000, '100000000007'),
        ('철근', 'SD400 D13', 'TON', 905000, '100000000008'),
        ('모래', '세척사', 'M3', 32000, '100000000004'), ('자갈', '25MM', 'M3', 30000, '100000000005'),
        ('적벽돌', '190X90X57', '장', 320, null), ('시멘트벽돌', '190X90X57', '장', 95, null),
        ('합판', '12T 1220X2440', '장', 21000, '100000000010'), ('각재', '30X30X3600', '본', 1800, null),
        ('석고보드', '9.5T 900X1800', '장', 3900, null), ('단열재', '비드법 50T', '장', 6500, null),
        ('PVC관', 'VG1 100MM', '본', 9800, null), ('동관', '15A', 'M', 7400, null),
        ('타일', '300X300 자기질', 'BOX', 15500, '100000000011'),
        ('방수시트', '1.5T', 'ROLL', 88000, null),
        ('페인트', '수성 18L', '통', 54000, '100000000012'), ('실리콘', '270ML', '개', 2600, null),
        ('와이어메쉬', '#8 150X150', '장', 7700, null), ('결속선', '#21', 'KG', 2400, null))
        as t(stname, stsize, stunit, price, macode)
    loop
        i := i + 1;
        insert into meitem(member_mid, stitem_stcode, mestore, merstore, mesupr, mepupr, meicode,
                           stname, stsize, stunit, meupr1, meupr2, meupr3, meupr4, meupr5, meupr6,
                           firstmid, megcode1, megcode2, megcode3, megcode4, macode)
        values (p_mid, lpad(i::text, 12, '0'), 100, 10, round(m.price * p_price_step),
                round(m.price * p_price_step * 1.1), '001', m.stname, m.stsize, m.stunit,
                round(m.price * p_price_step * 0.95), round(m.price * p_price_step * 0.9), 0, 0,
                0, 0, p_mid, '01', '001', '001', '001', m.macode)
        on conflict do nothing;
    end loop;

    -- Categories ("000" as sign-up makes it), banks, a location and an approval line in use.
    insert into item(member_mid, icode, iname)
    values (p_mid, '000', '원자재'), (p_mid, '001', '일반자재')
    on conflict do nothing;
    insert into bank(member_mid, bcode, bname)
    values (p_mid, '01', '국민은행'), (p_mid, '02', '신한은행')
    on conflict do nothing;
    insert into hcode(member_mid, hno, wcode, bigo)
    values (p_mid, 'A-01', '1동 1열', '')
    on conflict do nothing;
    insert into sign(member_mid, sicode, siname, sicuse, sibuse, siause, sipuse, sinuse, sihuse,
                     simuse, sieuse)
    values (p_mid, 'A01', '기본결재', '0', '0', '0', '0', '0', '0', '0', '0')
    on conflict do nothing;
    insert into signdetail(sign_member_mid, sign_sicode, sdseq, sdname)
    values (p_mid, 'A01', 1, '담당'), (p_mid, 'A01', 2, '과장'), (p_mid, 'A01', 3, '사장')
    on conflict do nothing;
end $body$;

-- The construction company's sites as its people reach them: the person in charge with the
-- telephone, fax and mobile numbers and the address (the site list and the prints of its order
-- requests show them), on whichever server holds the rows.
create or replace function korvo_demo.builder_site_contacts() returns void language sql as $body$
    update site s
       set smanager = v.manager, ddd_ddno = '032', stel = v.tel, ddd_ddno_fax = '032',
           sfax = v.fax, sm_hp1 = v.hp, saddr1 = v.addr
      from (values ('$$$$', '최공무', '555-0404', '555-0405', '010-4004-0001',
                    '인천광역시 연수구 컨벤시아대로 404'),
                   ('S001', '박현장', '555-0414', '555-0415', '010-4004-0002',
                    '인천광역시 연수구 송도동 24-5')) as v(scode, manager, tel, fax, hp, addr)
     where s.member_mid = 'BUILD1' and s.scode = v.scode;
$body$;

-- One customer of a member; p_cchk "0" buyer and supplier.
create or replace function korvo_demo.customer(
    p_mid text, p_ccode text, p_cname text, p_cno text, p_owner text, p_hp text)
returns void language plpgsql as $$
begin
    insert into customer(member_mid, ccode, cgubn, cno, cname, cdate, cowner, cman, caddr1,
                         ddd_ddno, ctel, csmshp, cstatus, citem, cemail, cchk, uprchk)
    values (p_mid, p_ccode, '0', p_cno, p_cname, '20240102', p_owner, p_owner,
            '서울특별시 중구 세종대로 110', '02', '123-4567', p_hp, '건설', '건축자재',
            'c' || p_ccode || '@demo.example', '0', '0')
    on conflict do nothing;
end $$;

-- The seven customers that are not members of the network, the same for every demo member.
create or replace function korvo_demo.outside_customers(p_mid text) returns void
language plpgsql as $$
begin
    perform korvo_demo.customer(p_mid, '0004', '한빛종합건설', '214-81-10014', '정한빛', '010-3001-0001');
    perform korvo_demo.customer(p_mid, '0005', '동해토건', '214-81-10028', '오동해', '010-3001-0002');
    perform korvo_demo.customer(p_mid, '0006', '푸른인테리어', '214-81-10033', '한푸름', '010-3001-0003');
    perform korvo_demo.customer(p_mid, '0007', '세종설비', '214-81-10047', '세종대', '010-3001-0004');
    perform korvo_demo.customer(p_mid, '0008', '남산주택', '214-81-10052', '남산우', '010-3001-0005');
    perform korvo_demo.customer(p_mid, '0009', '대한철물', '214-81-10066', '대한수', '010-3001-0006');
    perform korvo_demo.customer(p_mid, '0010', '미래건축사무소', '214-81-10071', '미래인', '010-3001-0007');
end $$;

-- Demo network: a supplier's delivery statement to a buyer made from the buyer's order (as the
-- supplier makes one from a received order request): warehouse and order in smscode and
-- basecode, each line numbered as its order line (sdsno = sdseq = odsno), waiting in the
-- buyer's inbox ("1"), dated the day after the order (today at the latest). p_ccode is the
-- supplier's customer code of the buyer, p_scode the supplier's warehouse. For a supplier on
-- another server this is the copy the send leaves on the buyer's server; the supplier's
-- material and cost-item rows of the lines are copied with it so the buyer can read them.
-- Idempotent: a statement already made from that order is kept.
create or replace function korvo_demo.statement_from_order(p_supplier text, p_ccode text,
                                                           p_scode text, p_buyer text,
                                                           p_order_scode text, p_order_date text,
                                                           p_order_no text)
returns void language plpgsql as $body$
declare
    o ordmast%rowtype;
    v_day text;
    v_no text;
begin
    select * into o from ordmast
     where site_member_mid = p_buyer and site_scode = p_order_scode and omdate = p_order_date
       and omno = p_order_no;
    if not found or exists (select 1 from supmast where site_member_mid = p_supplier
                               and smmid = p_buyer and basecode = o.omdate || o.omno) then
        return;
    end if;
    v_day := least(to_char(to_date(o.omdate, 'YYYYMMDD') + 1, 'YYYYMMDD'),
                   to_char((now() at time zone 'Asia/Seoul')::date, 'YYYYMMDD'));
    select lpad((coalesce(max(smno::integer), 0) + 1)::text, 4, '0') into v_no
      from supmast where site_member_mid = p_supplier and site_scode = p_scode
                     and smdate = v_day and smno ~ '^[0-9]{1,4}$';
    -- The supplier's names of the lines' materials and cost items (already there on its own
    -- server).
    insert into meitem
    select (jsonb_populate_record(null::meitem, to_jsonb(m) || jsonb_build_object('member_mid', p_supplier))).*
      from meitem m
     where m.member_mid = p_buyer
       and m.stitem_stcode in (select stitem_stcode from orddetail
                                where ordmast_site_member_mid = p_buyer
                                  and ordmast_site_scode = o.site_scode
                                  and ordmast_omdate = o.omdate and ordmast_omno = o.omno)
       and not exists (select 1 from meitem x where x.member_mid = p_supplier
                                                and x.stitem_stcode = m.stitem_stcode);
    insert into item
    select (jsonb_populate_record(null::item, to_jsonb(i) || jsonb_build_object('member_mid', p_supplier))).*
      from item i
     where i.member_mid = p_buyer
       and i.icode in (select odicode from orddetail
                        where ordmast_site_member_mid = p_buyer and ordmast_site_scode = o.site_scode
                          and ordmast_omdate = o.omdate and ordmast_omno = o.omno)
       and not exists (select 1 from item x where x.member_mid = p_supplier and x.icode = i.icode);
    insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode, smman,
                         smcman, smplace, smkumk, smvat, smtkumk, smrefer, stsetcon_stsecode,
                         stdelicon_stdecode, smmid, smchk, smscode, basecode, smrefer1)
    values (p_supplier, p_scode, v_day, v_no, '##########', p_ccode,
            (select puname from puser where member_mid = p_supplier order by puid limit 1),
            o.omman, '현장 하차', 0, 0, 0, '', o.stsetcon_stsecode, o.stdelicon_stdecode,
            p_buyer, '1', o.site_scode, o.omdate || o.omno, o.omrefer1);
    insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate,
                           supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr,
                           sdkumk, sdremark)
    select p_supplier, p_scode, v_day, v_no, d.odsno, d.odsno, d.stitem_stcode, d.odicode,
           d.odqty, round(coalesce(d.odupr, 0)), d.odqty * round(coalesce(d.odupr, 0)),
           d.odremark
      from orddetail d
     where d.ordmast_site_member_mid = p_buyer and d.ordmast_site_scode = o.site_scode
       and d.ordmast_omdate = o.omdate and d.ordmast_omno = o.omno;
    update supmast m set smkumk = t.k, smvat = t.k * 0.1, smtkumk = t.k * 1.1
      from (select coalesce(sum(sdkumk), 0) k from supdetail
             where supmast_site_member_mid = p_supplier and supmast_site_scode = p_scode
               and supmast_smdate = v_day and supmast_smno = v_no) t
     where m.site_member_mid = p_supplier and m.site_scode = p_scode and m.smdate = v_day
       and m.smno = v_no;
end $body$;

-- Demo network: DEMO1's order to DEMO3 (member2) and DEMO3's statement made from it. Lines and
-- keys are fixed so that DEMO1's server (the order, and the copy of the statement that the send
-- leaves there) and DEMO3's server (its own statement) write the same rows; number "0901" stays
-- clear of the numbers a demo day draws. The order is dated three days ago, the statement two.
create or replace function korvo_demo.cross_order_lines()
returns table (sno integer, code text, qty numeric, upr numeric)
language sql immutable as $body$
    values (1, '000000000001', 12::numeric, 65960::numeric), (2, '000000000002', 40, 5044),
           (3, '000000000004', 3, 877850), (4, '000000000005', 8, 31040)
$body$;

create or replace function korvo_demo.cross_order_day(p_days_back integer)
returns text language sql stable as $body$
    select to_char((now() at time zone 'Asia/Seoul')::date - p_days_back, 'YYYYMMDD')
$body$;

-- DEMO1's order, sent to DEMO3 ("1"); on DEMO1's server.
create or replace function korvo_demo.cross_order()
returns void language plpgsql as $body$
declare
    v_day text := korvo_demo.cross_order_day(3);
    v_kumk numeric := (select sum(qty * upr) from korvo_demo.cross_order_lines());
begin
    insert into ordmast (site_member_mid, site_scode, omdate, omno, omsucode, omccode, ommid,
                         omchk, omman, omkumk, omvat, omtkumk, basecode, senddate, omsdate)
    values ('DEMO1', '$$$$', v_day, '0901', '##########', '0002', 'DEMO3', '1', '김영업',
            v_kumk, v_kumk * 0.1, v_kumk * 1.1, v_day || '0901', v_day,
            korvo_demo.cross_order_day(-4))
    on conflict do nothing;
    insert into orddetail (ordmast_site_member_mid, ordmast_site_scode, ordmast_omdate,
                           ordmast_omno, odsno, odseq, stitem_stcode, odicode, odqty, odupr,
                           odkumk)
    select 'DEMO1', '$$$$', v_day, '0901', l.sno, l.sno, l.code, '000', l.qty, l.upr,
           l.qty * l.upr
      from korvo_demo.cross_order_lines() l
    on conflict do nothing;
end $body$;

-- DEMO3's statement from that order, waiting for DEMO1 ("1"); on both servers.
create or replace function korvo_demo.cross_statement()
returns void language plpgsql as $body$
declare
    v_order text := korvo_demo.cross_order_day(3) || '0901';
    v_day text := korvo_demo.cross_order_day(2);
    v_kumk numeric := (select sum(qty * upr) from korvo_demo.cross_order_lines());
begin
    if exists (select 1 from supmast where site_member_mid = 'DEMO3' and site_scode = '$$$$'
                                       and smdate = v_day and smno = '0901') then
        return;
    end if;
    insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode, smman,
                         smcman, smplace, smkumk, smvat, smtkumk, smrefer, smmid, smchk,
                         smscode, basecode)
    values ('DEMO3', '$$$$', v_day, '0901', '##########', '0001', '김부산', '김영업',
            '현장 하차', v_kumk, v_kumk * 0.1, v_kumk * 1.1, '', 'DEMO1',
            '1', '$$$$', v_order);
    insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate,
                           supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr,
                           sdkumk)
    select 'DEMO3', '$$$$', v_day, '0901', l.sno, l.sno, l.code, '000', l.qty, l.upr,
           l.qty * l.upr
      from korvo_demo.cross_order_lines() l;
end $body$;
