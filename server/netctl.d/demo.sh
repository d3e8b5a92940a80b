# shellcheck shell=bash

# netctl demo: the demo data of server/demo loaded on every server after a reset, and the
# servers' test hooks switched off.

# The demo's progress: a line as each of its steps starts (`netctl demo` only).
demo_step() { if [[ $cmd == demo ]]; then echo "demo: $*"; fi; }

# Loads the demo files: a line per server and file as it starts, and one with its seconds when
# it is done.
load_demo() {
    local name start=$SECONDS pids=() pid failed=0
    # Each server's data stand alone (no file reaches another server): the servers load at once.
    for name in "${NAMES[@]}"; do
        load_demo_on "$name" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    ((failed == 0)) || die "loading the demo data failed (see above)"
    echo "demo data loaded in $((SECONDS - start)) s"
}

# A server's demo files in one session and one unit: one psql for them all (a psql per file
# cost more than most files), the stock totals folded before each file as the commit of the
# file before would (the carried months of 99_stock_carry.sql read them), and the documents' header
# totals checked once per document at the commit. Every document the load leaves was written by
# it (the database is fresh), so each is noted by the statement that inserted it; the row
# trigger that notes a document again at each update of its totals is off meanwhile (it cost the
# load a statement per line written), within the unit.
load_demo_on() { # name
    local name=$1 f files i t what line cur=-1 notes
    psql_su "$name" ubo -c "delete from korvo_secret where name = 'test_hooks'" >/dev/null
    # The shared files and the server's own in the order of their names (a shared file
    # first on a tie): the shared 99_stock_carry.sql, the bulk load's end, comes last.
    files=()
    while IFS=$'\t' read -r _ f; do
        files+=("$f")
    done < <(for f in "$ROOT"/server/demo/*.sql "$ROOT"/server/demo/"$name"/*.sql; do
                 [[ -f $f ]] && printf '%s\t%s\n' "${f##*/}" "$f"
             done | sort -s -t $'\t' -k1,1)
    notes="select format('alter table %s %s trigger korvo_totals_note_upd', tgrelid::regclass, :'onoff')
             from pg_trigger where tgname = 'korvo_totals_note_upd'"
    # Each file is announced on the standard error (\warn, unbuffered), where netctl reads it.
    {
        echo 'begin;'
        # The fold of a file's stock changes sorts them in memory.
        echo "set local work_mem = '64MB';"
        printf '\\set onoff disable\n%s\n\\gexec\n' "$notes"
        for i in "${!files[@]}"; do
            printf '\\warn korvo-demo-file %d\n' "$i"
            echo 'set constraints korvo_stock_pending_fold immediate;'
            echo 'set constraints korvo_stock_pending_fold deferred;'
            cat "${files[$i]}"
            echo
        done
        printf '\\warn korvo-demo-file %d\n' "${#files[@]}"
        printf '\\set onoff enable\n%s\n\\gexec\n' "$notes"
        echo 'commit;'
        printf '\\warn korvo-demo-file %d\n' "$((${#files[@]} + 1))"
    } | psql_su "$name" ubo 2>&1 >/dev/null | while IFS= read -r line; do
        if [[ $line =~ ^korvo-demo-file\ ([0-9]+)$ ]]; then
            ((cur < 0)) || echo "$what: $((SECONDS - t)) s"
            cur=${BASH_REMATCH[1]}
            t=$SECONDS
            if ((cur < ${#files[@]})); then
                f=${files[$cur]}
                what="demo $name $((cur + 1))/${#files[@]} ${f#"$ROOT"/server/demo/}"
            else
                what="demo $name: the documents' header totals, checked at the commit"
            fi
            ((cur > ${#files[@]})) || echo "$what: loading"
        else
            printf '%s\n' "$line" >&2
        fi
    done || die "loading the demo data on $name failed (see above)"
}
