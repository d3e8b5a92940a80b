-- Work a transaction queues for its commit once, however many of its rows ask for it (which
-- made a unit's commit cost grow with the square of its rows): a deferred constraint trigger
-- whose condition is korvo_commit_due('job') fires for the transaction's first row only. The
-- work removes its mark when it runs, so a row written after work that ran before the commit
-- (set constraints immediate) queues it again; the mark goes with a sub-transaction that rolls
-- back, as the work it queued does.
-- Loaded by the superuser into every server's template database; idempotent.

create unlogged table if not exists korvo_commit_queued (
    job   text not null,
    xid   xid8 not null,
    primary key (job, xid)
);

-- Whether a row is its transaction's first to ask for `job` since that last ran (then the job
-- is queued): marks the transaction, true only when it was not marked.
create or replace function korvo_commit_due(p_job text) returns boolean
language sql volatile security definer set search_path = public, pg_temp as $$
    insert into korvo_commit_queued (job, xid) values (p_job, pg_current_xact_id())
    on conflict (job, xid) do nothing
    returning true
$$;
revoke all on function korvo_commit_due(text) from public;
comment on function korvo_commit_due(text) is 'server only: queues work at commit once';
