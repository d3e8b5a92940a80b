-- The recipients of a member's own request for quotation and the state of each recipient's
-- answering estimate, for the requester's tracker of sent requests. The row rules let the
-- requester read a supplier's estimate only once it was sent; the tracker also shows an
-- estimate still being written ("3") by a supplier on the same server, so this function reads
-- the estimates, for requests of the session's member only.
-- Loaded into every server; idempotent.
set check_function_bodies = false;

-- The recipients of the session member's request (warehouse p_scode, date p_date, number
-- p_no), by customer code and name: the customer code and name, the recipient row's state
-- (assest.aechk) and the state of the recipient's estimate that answers the request (emchk of
-- the estimate with the request's key and basecode; the latest one when there are several;
-- null when there is none). Nothing for a request that is not the member's.
create or replace function korvo_quotation_recipients(p_scode text, p_date text, p_no text)
returns table(aeccode varchar(4), ccode varchar(4), cname varchar(40), aechk char(1),
              emchk char(1))
language sql stable security definer set search_path = public, pg_temp as $$
    select a.aeccode, c.ccode, c.cname, a.aechk,
           (select e.emchk from estmast e
             where e.member_mid = a.aetmid and e.emfmid = f.member_mid
               and e.emfscode = f.fmscode and e.emfdate = f.fmdate and e.emfno = f.fmno
               and e.basecode = f.basecode
             order by e.emdate desc, e.emno desc limit 1)
      from favmast f
      join assest a
        on a.aefmid = f.member_mid and a.aescode = f.fmscode and a.aedate = f.fmdate
       and a.aeno = f.fmno
      left join customer c on c.member_mid = a.aefmid and c.ccode = a.aeccode
     where f.member_mid = korvo_mid() and f.fmscode = p_scode and f.fmdate = p_date::bpchar
       and f.fmno = p_no
     order by c.ccode, c.cname, a.aeccode
$$;
