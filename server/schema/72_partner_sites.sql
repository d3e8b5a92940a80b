-- Partners' sites for the status views. The lists name a customer's site through the site rows
-- of the company behind the customer (placed on this server by the document copies, or the
-- company's own rows when it lives here). Row security alone gives a member only its own site
-- rows, so a member also reads the site rows of the companies whose business number is one of
-- its customers' (as korvo_customer_sites matches them). Reading only: the row rule of
-- 99_security.sql keeps writing to the member's own rows. The policy is named korvo_addressed,
-- the name the row rule leaves beside its own.

drop policy if exists korvo_addressed on site;
-- An uncorrelated list, so the server reads it once per statement, not once per site row.
create policy korvo_addressed on site for select to korvo_member using (
    member_mid in (select e.member_mid
                     from customer c
                     join enter e on e.eno = c.cno
                    where c.member_mid = korvo_session_member_id()
                      and coalesce(trim(c.cno), '') <> ''));
