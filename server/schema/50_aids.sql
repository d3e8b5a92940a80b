-- Business aids: the member's schedule, one memo per day.
-- Loaded into every server's template database; every statement is idempotent.

-- The schedule window keeps one row per day (sequence 1) and reads the lowest sequence of a day.
create table if not exists schedule (
    member_mid  varchar(10) not null,
    sdate       char(8) not null,
    sseq        numeric not null,
    stitle      varchar(40),
    smemo       text,
    primary key (member_mid, sdate, sseq)
);
comment on column schedule.sdate is 'the day, yyyymmdd';
comment on column schedule.sseq is 'sequence within the day; the window writes 1 and uses the lowest';
comment on column schedule.stitle is 'title; the window writes 일정';
