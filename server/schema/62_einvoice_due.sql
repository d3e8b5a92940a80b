-- Removals at the outside e-invoice service that are still due. The older sales-invoice window
-- writes one in the same work unit that deletes or discards an issued invoice on the member's
-- server, and drops it once the service's own transaction committed; a row left here (the
-- service's commit failed after the member's server had committed) is carried out again the
-- next time the window reaches the service. doc_num and doc_seq name the service's TAX_BILL row.
create table if not exists taxeinvdue (
    member_mid  varchar(10) not null,
    doc_num     char(8) not null,
    doc_seq     bigint not null,
    b_status    varchar(36) not null,
    deal_num    varchar(40) not null default '',
    discard     boolean not null,
    del_tm      char(14) not null,
    notice      jsonb,
    made_at     timestamptz not null default now(),
    primary key (member_mid, doc_num, doc_seq)
);

comment on column taxeinvdue.b_status is 'the document key of the invoice at the service';
comment on column taxeinvdue.deal_num is 'the attached statement to delete (its doc_num followed by its doc_seq), empty for none';
comment on column taxeinvdue.discard is 'true: mark the row discarded (del_status D, del_tm); false: delete it with its lines';
comment on column taxeinvdue.notice is 'the template message to the buyer once the discard mark is in, or null';
