-- Who reaches what at the stand-in. Every member signs in with an account of its own, named by
-- its user id at the service (g4_member.mb_id), and reaches the database "tavnet" only: views
-- over the private tables of "tavstore" that show and take the rows of that seller alone.
--   TAX_BILL, DEAL_STMT   rows whose user_id is the account
--   CUSTOMER              rows whose cust_userid is the account
--   TAX_BILL_ITEM, DEAL_STMT_ITEM
--                         lines of a TAX_BILL or DEAL_STMT row of the account
--   g4_member             the directory of user ids and business numbers, read only
-- The check option refuses a row written or changed to another seller's. USER() is the signed-in
-- account (CURRENT_USER() would be the views' definer). Loaded after tables.sql; idempotent.

create or replace sql security definer view tavnet.g4_member as
    select mb_id, biz_num, mb_name from tavstore.g4_member;

create or replace sql security definer view tavnet.CUSTOMER as
    select * from tavstore.CUSTOMER
     where cust_userid = substring_index(user(), '@', 1)
    with cascaded check option;

create or replace sql security definer view tavnet.TAX_BILL as
    select * from tavstore.TAX_BILL
     where user_id = substring_index(user(), '@', 1)
    with cascaded check option;

create or replace sql security definer view tavnet.TAX_BILL_ITEM as
    select * from tavstore.TAX_BILL_ITEM i
     where exists (select 1 from tavstore.TAX_BILL b
                    where b.doc_num = i.doc_num and b.doc_seq = i.doc_seq
                      and b.user_id = substring_index(user(), '@', 1))
    with cascaded check option;

create or replace sql security definer view tavnet.DEAL_STMT as
    select * from tavstore.DEAL_STMT
     where user_id = substring_index(user(), '@', 1)
    with cascaded check option;

create or replace sql security definer view tavnet.DEAL_STMT_ITEM as
    select * from tavstore.DEAL_STMT_ITEM i
     where exists (select 1 from tavstore.DEAL_STMT d
                    where d.doc_num = i.doc_num and d.doc_seq = i.doc_seq
                      and d.user_id = substring_index(user(), '@', 1))
    with cascaded check option;

-- Opens (or gives a new password to) the service account of one user id, with the rights of a
-- member: its rows through the views of tavnet, the directory read only. The operator's tool and the tests' set-up call it;
-- the id is checked against a strict pattern and both values are quoted by the server.
drop procedure if exists tavstore.open_account;
delimiter //
create procedure tavstore.open_account(p_id varchar(20), p_password varchar(100))
    sql security definer
begin
    if p_id is null or p_id not regexp '^[A-Za-z0-9_.-]{1,20}$' then
        signal sqlstate '45000' set message_text = 'account id not allowed';
    end if;
    if p_password is null or char_length(p_password) < 12 then
        signal sqlstate '45000' set message_text = 'account password too short';
    end if;
    if p_id in ('root', 'mysql', 'mariadb.sys', 'tavadmin', 'PUBLIC') then
        signal sqlstate '45000' set message_text = 'account id reserved';
    end if;
    set @korvo_ddl = concat('create user if not exists ', quote(p_id), '@''%'' identified by ',
                            quote(p_password));
    prepare s from @korvo_ddl; execute s; deallocate prepare s;
    set @korvo_ddl = concat('alter user ', quote(p_id), '@''%'' identified by ', quote(p_password));
    prepare s from @korvo_ddl; execute s; deallocate prepare s;
    -- Only the rights below, whatever an earlier layout gave the account.
    set @korvo_ddl = concat('revoke all privileges, grant option from ', quote(p_id), '@''%''');
    prepare s from @korvo_ddl; execute s; deallocate prepare s;
    set @korvo_ddl = concat('grant select on tavnet.g4_member to ', quote(p_id), '@''%''');
    prepare s from @korvo_ddl; execute s; deallocate prepare s;
    for t in (select 'CUSTOMER' as name union all select 'TAX_BILL' union all
              select 'TAX_BILL_ITEM' union all select 'DEAL_STMT' union all
              select 'DEAL_STMT_ITEM') do
        set @korvo_ddl = concat('grant select, insert, update, delete on tavnet.', t.name,
                                ' to ', quote(p_id), '@''%''');
        prepare s from @korvo_ddl; execute s; deallocate prepare s;
    end for;
    set @korvo_ddl = null;
end //
delimiter ;

-- Closes the service account of one user id (its rows stay).
drop procedure if exists tavstore.close_account;
delimiter //
create procedure tavstore.close_account(p_id varchar(20))
    sql security definer
begin
    if p_id is null or p_id not regexp '^[A-Za-z0-9_.-]{1,20}$'
       or p_id in ('root', 'mysql', 'mariadb.sys', 'tavadmin', 'PUBLIC') then
        signal sqlstate '45000' set message_text = 'account id not allowed';
    end if;
    set @korvo_ddl = concat('drop user if exists ', quote(p_id), '@''%''');
    prepare s from @korvo_ddl; execute s; deallocate prepare s;
    set @korvo_ddl = null;
end //
delimiter ;
