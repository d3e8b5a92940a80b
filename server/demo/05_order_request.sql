-- Demo network: the order request that the construction company BUILD1 sent DEMO1 yesterday
-- (warehouse S001, number 0001, a photo on its first line), the one its notice links to. Both
-- servers hold it, as the send leaves it: BUILD1's own row on its server and the copy in
-- DEMO1's. Runs where either company has its rows.

create or replace function korvo_demo.order_request() returns void language plpgsql as $body$
declare
    v_today date := (now() at time zone 'Asia/Seoul')::date;
    v_date text := to_char(v_today - 1, 'YYYYMMDD');
    v_photo bytea := decode(
        'ffd8ffe000104a46494600010100000100010000ffdb0043000d090a0b0a080d0b0a0b0e0e0d0f13201513121213271c' ||
        '1e17202e2931302e292d2c333a4a3e333646372c2d405741464c4e525352323e5a615a50604a51524fffdb0043010e0e' ||
        '0e131113261515264f352d354f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f' ||
        '4f4f4f4f4f4f4f4f4f4f4f4f4f4fffc0001108007800a003012200021101031101ffc4001a0001010101010101000000' ||
        '00000000000000020603050104ffc4003710010001020207030a0505000000000000001101040203121416535492d205' ||
        '06931521223435717382a3c2135161b2d131418191b1ffc4001801010003010000000000000000000000000001030402' ||
        'ffc40020110101000104020301000000000000000000010212133151041103144132ffda000c03010002110311003f00' ||
        'fd924a2495ca5724a24905c9289241724a24905c9289241724a24905c9289241724a24905c9289241724a24904c92892' ||
        '41724a24905c92897cd2a22e58e3cd7531b788e924b9e950d2a39dcc3b89dbcfaae924b9e950d2a1b98770dbcfaae924' ||
        'b9e950d2a1b98770dbcfaae924b9e950d2a1b98770dbcfaae924b9e951f65333c72e2a2e394e62e494492e9cae494492' ||
        '0892512482e4944920b97c4ca98bccfc6cf17f4018dac0000000007d97c4cb5f89fd565f2b88b925124b7312e4944920' ||
        '892532482a494c920a9757097762f33f1b3c5fd00636b0000000001ceb5f3d5d1c7157d2afbdafc4feab2f95c47d9253' ||
        '24b7312a494c920892512483f5da595cdee9ead97a7a11a5e952913eff0073f4f90fb4f86fa987f97efee8d7d6fe4fb9' ||
        'a37172b2bb98cb18df21f69f0df530ff0026a577c2e7f8756c853f2e1b9ebdaef8f3dbf7e98dd4aef85cff000ea6a577' ||
        'c2e7f8756c853f5e76b77ef4c6ea577c2e7f875352bbe173fc3ab641f5e766fde98dd4aef85cff000ea6a577c2e7f875' ||
        '6c83ebcecdfbd31ba95df0b9fe1d4d4aef85cff0ead907d79d9bf7a63752bbe173fc3a9e45ed2c7e952dab15f3d271e1' ||
        'a57fd4b642df8be3dbbee2af933dc9eab1be43ed3e1bea61fe5c2ebb3af2cf2a9997393a182b5d1a574a95f3ff008afe' ||
        '8dcbc5ef57b332fe353fe625f32b6a9b8cf4cb4928925db8449289241a8ee7d7d73e4fb9a4667b9b5f5cf93ee6995e5c' ||
        'adc78007290000000000000001e277b3d9997f1a9fb713db787deef65e57c6a7edc49c7945e192925124ad5499251248' ||
        '3dbeeff6b5bf666b1ac60cdc5f89a31a14a57fa4fe75a7e6f636aec37373cb87a98c92517195d4cac6cf6aec37373cb8' ||
        '7a8dabb0dcdcf2e1ea6324946986aad9ed5d86e6e7970f51b5761b9b9e5c3d4c64926986aad9ed5d86e6e7970f51b576' ||
        '1b9b9e5c3d4c64926986aad9ed5d86e6e7970f51b5761b9b9e5c3d4c64926986aad9ed5d86e6e7970f51b5761b9b9e5c' ||
        '3d4c64926986aad9ed5d86e6e7970f51b5761b9b9e5c3d4c64926986aad9ed5d86e6e7970f53cdeddedbb5ed2b2c1939' ||
        '1833b0e2c3994c75ae3a529488ad3fb57f567a494e986aab925124a5ca24900249002490024900249002490024900249' ||
        '0024900249007fffd9', 'hex');
begin
    if not exists (select 1 from puser p where p.member_mid in ('BUILD1', 'DEMO1')) then
        return;
    end if;
    insert into site(member_mid, scode, sname, sbasis)
    values ('BUILD1', 'S001', '송도현장창고', '0')
    on conflict do nothing;
    perform korvo_demo.builder_site_contacts();
    insert into meitem(member_mid, stitem_stcode, meicode, stname, stsize, stunit)
    values ('BUILD1', 'REQ000000001', '000', '레미콘', '25-24-150', 'M3'),
           ('BUILD1', 'REQ000000002', '000', '철근', 'SD400 D13', 'TON')
    on conflict do nothing;
    insert into ordmast(site_member_mid, site_scode, omdate, omno, omsucode, omccode, ommid,
                        omchk, omman, omcman, omkumk, omvat, omtkumk, omrefer, omsdate,
                        omrefer1, basecode, senddate)
    values ('BUILD1', 'S001', v_date, '0001', '##########', '0001', 'DEMO1', '1', '박현장',
            '김새한', 3170000, 317000, 3487000, '',
            to_char(v_today + 2, 'YYYYMMDD'),
            '송도 현장 레미콘 20M3, 철근 SD400 D13 2TON. 오전 8시 이전 하차 바랍니다.',
            v_date || '0001', v_date)
    on conflict do nothing;
    insert into orddetail(ordmast_site_member_mid, ordmast_site_scode, ordmast_omdate,
                          ordmast_omno, odsno, odseq, stitem_stcode, odqty, odupr, odkumk,
                          odremark, odbrand, odndate)
    values ('BUILD1', 'S001', v_date, '0001', 1, 1, 'REQ000000001', 20, 68000, 1360000,
            '타설 오전', null, to_char(v_today + 2, 'YYYYMMDD')),
           ('BUILD1', 'S001', v_date, '0001', 2, 2, 'REQ000000002', 2, 905000, 1810000,
            null, '현대제철', to_char(v_today + 2, 'YYYYMMDD'))
    on conflict do nothing;
    insert into itemphoto(member_mid, ipgubn, ipscode, ipdate, ipno, ipsno, ipseq, ipphoto)
    values ('BUILD1', '11', 'S001', v_date, '0001', 1, 1, v_photo)
    on conflict do nothing;
end $body$;
