-- Sending a request for quotation to its recipients (the member's customers chosen for it,
-- rows of assest): which recipients are still to be sent, and the delivery to the recipients
-- that one server serves, as one outcome.
--
-- Recipient states (assest.aechk): "3" written, not sent or its copy failed; "1" sent; "0"
-- answered; "2" deleted by the recipient. aetmid is the recipient's member id, empty when the
-- customer is no member of the network, "X" after a failed copy (its id is looked up again when
-- the request is sent once more).
--
-- A recipient on the requester's own server reads the request in this database. Recipients on
-- another server get one copy for all of them there (korvo_copy_send with several partners),
-- carrying the request, its lines and only their own recipient rows and customer rows. Each
-- delivery runs in its own call (the client's transaction): the rows are marked sent before
-- the copy, so the copy carries the sent state; a copy that is not done marks those rows failed
-- and the next delivery goes on.
-- Loaded into every server; idempotent. Function bodies are checked when they run.
set check_function_bodies = false;

-- Recipients of the session member's request (warehouse, date, number) that are still to be
-- sent and are members of the network: aeccode, the member id (a failed recipient's looked up
-- again; '' when its customer is no member any more) and the member's server ('' when none is
-- on record), in the order of the recipient list.
create or replace function korvo_quotation_pending(p_scode text, p_date text, p_no text)
returns table(aeccode text, aetmid text, host text)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    r record;
begin
    if v_mid is null then
        raise exception 'korvo_quotation_pending: no member signed in';
    end if;
    for r in
        select a.aeccode::text as code, a.aetmid::text as tmid
          from assest a
         where a.aefmid = v_mid and a.aescode = p_scode and a.aedate = p_date::bpchar and a.aeno = p_no
           and coalesce(a.aechk, '3') = '3' and coalesce(trim(a.aetmid), '') <> ''
         order by a.aeccode
    loop
        aeccode := r.code;
        aetmid := case when r.tmid = 'X' then korvo_cust_member(r.code) else r.tmid end;
        host := korvo_member_server(aetmid);
        return next;
    end loop;
end $$;

-- Delivers the session member's request to the recipients p_ccodes, which one server serves:
-- those still to be sent get state "1", the request's basecode (date and number) and their
-- member id, then the request is copied to their server (nothing is copied when it is the
-- member's own). When the copy is not done their rows go back to "3" with no basecode and
-- member id "X", and the reason is answered. One row per recipient delivered or failed;
-- recipients already sent or without a member id are left alone and not answered.
create or replace function korvo_quotation_deliver(p_scode text, p_date text, p_no text,
                                                   p_ccodes text[])
returns table(aeccode text, aetmid text, delivered boolean, copied boolean, reason text)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_codes text[];
    v_tmids text[];
    v_done boolean := false;
    v_copied boolean := false;
    v_reason text := '';
begin
    if v_mid is null then
        raise exception 'korvo_quotation_deliver: no member signed in';
    end if;
    if not exists (select 1 from favmast f
                    where f.member_mid = v_mid and f.fmscode = p_scode and f.fmdate = p_date::bpchar
                      and f.fmno = p_no) then
        raise exception 'korvo_quotation_deliver: the member has no request %/%/%',
            p_scode, p_date, p_no;
    end if;
    -- Two computers sending the same request deliver one after the other.
    perform korvo_lock_member('quotation', v_mid, p_scode || '/' || p_date || '/' || p_no);
    -- Only the recipients asked for are looked up (a failed one's member id again); the copy
    -- finds their server itself.
    select array_agg(t.code order by t.code), array_agg(t.tmid order by t.code)
      into v_codes, v_tmids
      from (select a.aeccode::text as code,
                   case when a.aetmid = 'X' then korvo_cust_member(a.aeccode)
                        else a.aetmid::text end as tmid
              from assest a
             where a.aefmid = v_mid and a.aescode = p_scode and a.aedate = p_date::bpchar
               and a.aeno = p_no and a.aeccode = any(p_ccodes)
               and coalesce(a.aechk, '3') = '3' and coalesce(trim(a.aetmid), '') <> '') t
     where t.tmid <> '';
    if v_codes is null then
        return;
    end if;
    begin
        update assest a
           set aechk = '1', basecode = p_date || p_no, aetmid = t.tmid
          from unnest(v_codes, v_tmids) as t(code, tmid)
         where a.aefmid = v_mid and a.aescode = p_scode and a.aedate = p_date::bpchar and a.aeno = p_no
           and a.aeccode = t.code;
        select s.done, s.copied, s.reason into v_done, v_copied, v_reason
          from korvo_copy_send(v_mid, korvo_central_address(), 'quotation',
                               array[p_scode, p_date, p_no], v_tmids) s;
        if not v_done then
            raise exception using message = v_reason;
        end if;
    exception when others then
        v_reason := sqlerrm;
        v_done := false;
        v_copied := false;
        update assest a
           set aechk = '3', basecode = null, aetmid = 'X'
         where a.aefmid = v_mid and a.aescode = p_scode and a.aedate = p_date::bpchar and a.aeno = p_no
           and a.aeccode = any(v_codes);
    end;
    return query
    select t.code, t.tmid, v_done, v_copied, coalesce(v_reason, '')
      from unnest(v_codes, v_tmids) as t(code, tmid);
end $$;
