-- What the network itself needs: extensions, the central server map and server-to-server links.
-- Loaded by the superuser into every server's template database; every statement is idempotent.

create extension if not exists dblink;
create extension if not exists pgcrypto;

-- Central map of application servers to the addresses of their databases (base server).
create table if not exists serverinfo (
    appdomain varchar(60) primary key,
    dbaddress varchar(60)
);

-- Server-side secrets: the password that servers use to reach each other and the network that
-- peers must lie in. Only the functions below read it; the client role has no right on it.
create table if not exists korvo_secret (
    name  text primary key,
    value text not null
);
revoke all on korvo_secret from public;

-- Opens (or reuses) a named dblink connection to the database at p_address and returns its name,
-- so that client SQL can say dblink(korvo_link(addr), '...') without carrying a password.
-- The address must be an IP address inside the configured peer network.
create or replace function korvo_link(p_address text) returns text
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    v_addr inet;
    v_name text;
    v_secret text;
    v_net text;
begin
    begin
        v_addr := trim(p_address)::inet;
    exception when others then
        raise exception 'korvo_link: "%" is not a database address', p_address;
    end;
    select value into v_net from korvo_secret where name = 'peer_net';
    if v_net is null or not (v_addr <<= v_net::inet) then
        raise exception 'korvo_link: address % is outside the server network', host(v_addr);
    end if;
    v_name := 'korvo_' || replace(host(v_addr), '.', '_');
    if v_name = any(coalesce(dblink_get_connections(), '{}')) then
        begin
            perform dblink_exec(v_name, 'select 1');
            return v_name;
        exception when others then
            perform dblink_disconnect(v_name);
        end;
    end if;
    select value into v_secret from korvo_secret where name = 'dblink_password';
    perform dblink_connect(v_name,
        format('hostaddr=%s port=5432 dbname=ubo user=ubo password=%s connect_timeout=5 '
               || 'application_name=korvo_link',
               host(v_addr), v_secret));
    return v_name;
end $$;
revoke all on function korvo_link(text) from public;
grant execute on function korvo_link(text) to ubo;
