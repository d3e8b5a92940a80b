-- Print forms: the approvers of an approval line carry their position (sdseq), so that the
-- prints list them in the order the approval-line window keeps.
create or replace view vw_signc as
    select s.member_mid, s.sicode, s.siname, s.sicuse, d.sdname, d.sdseq
      from sign s
      join signdetail d on d.sign_member_mid = s.member_mid and d.sign_sicode = s.sicode
     where s.sicuse = '0'
     order by s.member_mid, s.sicode, d.sdseq;
