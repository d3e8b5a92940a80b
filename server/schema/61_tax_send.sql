-- Sales tax invoices sent to the buying member. A buyer on the seller's own server gets no
-- copy: it reads the invoice where it is. So the buyer named in a sent sales invoice (tmcmid,
-- tmkind "1", tmcchk "1" sent or "0" confirmed) reads that header and its lines; drafts
-- ("3") stay the seller's own. Reading only: the owner's row rule (99_security.sql, which
-- keeps this policy next to its own) alone allows writing. Idempotent.

alter table taxmast enable row level security;
alter table taxdetail enable row level security;

drop policy if exists korvo_addressed on taxmast;
create policy korvo_addressed on taxmast for select to korvo_member
    using (tmcmid = korvo_session_member_id() and tmkind = '1'
           and tmcchk in ('1', '0'));

drop policy if exists korvo_addressed on taxdetail;
create policy korvo_addressed on taxdetail for select to korvo_member
    using (exists (select 1 from taxmast h
                    where h.tmcmid = korvo_session_member_id()
                      and h.tmkind = '1'
                      and h.tmcchk in ('1', '0')
                      and h.member_mid = taxmast_member_mid and h.tmscode = taxmast_tmscode
                      and h.tmdate = taxmast_tmdate and h.tmno = taxmast_tmno
                      and h.tmkind = taxmast_tmkind));

-- The buyer's inbox finds the invoices addressed to it by buyer, side and state, in its order
-- (newest first), so that its first rows are read without the rest.
drop index if exists taxmast_recipient;
create index if not exists taxmast_inbox
    on taxmast (tmcmid, tmkind, tmcchk, tmdate desc, tmno, member_mid);
