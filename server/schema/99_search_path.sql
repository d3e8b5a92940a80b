-- Every function that runs with its owner's rights (SECURITY DEFINER) names the schemas it
-- looks names up in, so that no caller's search_path (a temporary schema of the caller's, a
-- schema of the same name) can put its own tables or functions under it. Functions that state
-- their own path keep it; the rest (the extensions' own among them) get the schema's.
-- Loaded after every file that makes functions; idempotent.
do $$
declare
    f record;
begin
    for f in
        select p.oid::regprocedure as sig
          from pg_proc p
         where p.prosecdef
           and p.pronamespace = 'public'::regnamespace
           and not exists (select 1 from unnest(coalesce(p.proconfig, '{}')) c
                            where c like 'search\_path=%')
    loop
        execute format('alter function %s set search_path = public, pg_temp', f.sig);
    end loop;
end $$;
