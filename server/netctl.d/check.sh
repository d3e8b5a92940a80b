# shellcheck shell=bash

# netctl check: the operator's check after an incident, safe while members keep sending.

# The operator's check after an incident, safe to run while members keep sending: what senders
# hold as sent (statements, estimates, orders, requests for quotation and their answers, tax
# invoices, notices) against what the receivers' servers hold, servers without the guard
# module, and parts left prepared longer than a minute. The network is read once; when that
# read shows differences, a resolve decides every part whose transaction had ended by then and
# the documents that differed are read again; a difference counts only when the second read
# shows it exactly as the first, so sends and confirmations in flight (committed at one server,
# their part not yet decided, or committed between the reads of two servers) are never
# reported. Prints one line per difference; exit 1 when there is any. Members (ids) limit the
# check to documents they send or receive.
check_network() { # [member ...]
    local n members='' tmp rc=0 m last=1 homes
    for m in "$@"; do
        [[ $m =~ ^[A-Za-z0-9_-]+$ ]] || die "not a member id: $m"
    done
    (($#)) && members="{$(IFS=,; echo "$*")}"
    for n in "${NAMES[@]}"; do running "$n" || die "server $n is not running"; done
    tmp=$(mktemp -d)
    for n in "${NAMES[@]}"; do
        pool_running "$n" || echo "the pool of $n ($(pool_dir "$n")) is down: its server's links and own session fail" >>"$tmp/pools"
    done
    supervisor_running || echo "$(supervisor_words): nothing starts a pool that dies" >>"$tmp/pools"
    psql_su base ubo -tA -F'|' >"$tmp/homes" <<'SQL' &
select m.mid, coalesce(s.dbaddress, '') from member m left join serverinfo s on s.appdomain = m.mserver;
SQL
    homes=$!
    check_read "$tmp" "$members" 1
    wait "$homes" || die "reading the members' servers failed"
    check_diff "$tmp" 1
    : >"$tmp/out"
    [[ -f $tmp/pools ]] && cat "$tmp/pools" >>"$tmp/out"
    for n in "${NAMES[@]}"; do
        check_guard "$n" "$(cat "$tmp/guard.$n")" >>"$tmp/out"
    done
    if [[ -s $tmp/diff.1 ]]; then
        check_settle "$tmp/prepared.1"
        cut -f1 "$tmp/diff.1" | sort -u >"$tmp/keys"
        check_read "$tmp" "$members" 2 "$tmp/keys"
        check_diff "$tmp" 2
        last=2
        sort -u "$tmp/diff.1" >"$tmp/first"
        sort -u "$tmp/diff.2" | comm -12 "$tmp/first" - | cut -f2- >>"$tmp/out"
    fi
    sed -n 's/^\([^|]*\)|\([^|]*\)|t|/prepared at \1 for over a minute: \2 /p' "$tmp/prepared.$last" |
        tr '|' ' ' >>"$tmp/out"
    if [[ -s $tmp/out ]]; then
        cat "$tmp/out"
        rc=1
    fi
    rm -rf "$tmp"
    return $rc
}

# A server whose guard module is not loaded lets every login prepare transactions (only the
# settles' rollback stays); one whose module names another login than the peer lets that one.
# Without the module its setting is at most a placeholder (any session may set it), so the
# servers answer '-' for it (korvo_guard of check_rows).
check_guard() { # name role
    if [[ $2 == - ]]; then
        echo "guard module not loaded at $1 ($(addr_of "$1")): members' PREPARE TRANSACTION is not refused"
    elif [[ $2 != korvo_peer ]]; then
        echo "guard at $1 ($(addr_of "$1")) lets '$2' prepare transactions, not korvo_peer"
    fi
}

# One server's part of a read, in one session: the login its guard module lets prepare ('-'
# without the module) on the first line, then its rows for the check, each starting with the
# server's address.
check_rows() { # name members [keys]
    local n=$1 members=$2 keys=$3
    {
        echo "create temp table check_keys(k text);"
        if [[ -n $keys ]]; then
            echo "copy check_keys from stdin;"
            sed 's/\\/\\\\/g' "$keys"
            echo '\.'
        fi
        cat <<'SQL'
select case when exists (select 1 from pg_settings
                          where name = 'korvo_guard.prepare_role' and context = 'sighup')
            then current_setting('korvo_guard.prepare_role') else '-' end;
select kind, sender, doc, receiver, coalesce(state, ''), sent, lines, prices, head, bare
  from korvo_xfer_check_rows(nullif(:'members', '')::text[],
                             case when :filtered then (select array_agg(k) from check_keys) end);
SQL
    } | psql_su "$n" ubo -tA -F'|' -v members="$members" \
                -v filtered="$([[ -n $keys ]] && echo true || echo false)" |
        sed "2,\$s/^/$(addr_of "$n")|/"
}

# One read of the check, every server side by side: their rows (tmp/rows.N; with a keys file
# only the documents it names, 'kind|sender|doc' a line) and guards (tmp/guard.NAME), then
# their prepared parts (tmp/prepared.N: name|gid|over a minute (t/f)|owner|prepared).
check_read() { # tmp members N [keys]
    local tmp=$1 members=$2 i=$3 keys=${4:-} n pids=()
    for n in "${NAMES[@]}"; do
        check_rows "$n" "$members" "$keys" >"$tmp/read.$i.$n" &
        pids+=($!)
    done
    for n in "${pids[@]}"; do wait "$n" || die "reading the network for the check failed"; done
    for n in "${NAMES[@]}"; do
        head -n 1 "$tmp/read.$i.$n" >"$tmp/guard.$n"
        tail -n +2 "$tmp/read.$i.$n"
    done >"$tmp/rows.$i"
    # Listed after every server was read: the part of any transaction whose rows that read saw
    # was prepared before it committed, so it is on this list unless it was decided already.
    pids=()
    for n in "${NAMES[@]}"; do
        psql_su "$n" ubo -tA -F'|' <<'SQL' | sed "s/^/$n|/" >"$tmp/prepared.$i.$n" &
select gid, prepared < now() - interval '1 minute', owner, prepared
  from pg_prepared_xacts where database = current_database();
SQL
        pids+=($!)
    done
    for n in "${pids[@]}"; do wait "$n" || die "listing the prepared parts for the check failed"; done
    for n in "${NAMES[@]}"; do cat "$tmp/prepared.$i.$n"; done >"$tmp/prepared.$i"
}

# The differences one read shows (tmp/diff.N: the document's key, a tab, the line to print).
check_diff() { # tmp N
    local tmp=$1 i=$2
    awk -F'|' '
        FNR == NR { home[$1] = $2; next }
        $2 == "notice-deleted" { deleted[$1, "notice|" $3 "|" $4 "|" $5] = $8; next }
        {
            key = $2 "|" $3 "|" $4 "|" $5
            state[$1, key] = $6; sent[$1, key] = $7; lines[$1, key] = $8; prices[$1, key] = $9
            head[$1, key] = $10
            row[++count] = $0
        }
        END {
            for (i = 1; i <= count; i++) {
                split(row[i], f, "|")
                key = f[2] "|" f[3] "|" f[4] "|" f[5]
                at = f[1]; from = home[f[3]]; to = home[f[5]]
                if (from == "" || to == "" || from == to) continue
                what = f[2] " " f[3] " " f[4] " -> " f[5]
                doc = f[2] "|" f[3] "|" f[4] "\t"
                if (at == from && f[7] == "t") {
                    if (!((to, key) in state)) print doc "missing at the receiver (" to "): " what
                    else {
                        if (state[to, key] != f[6])
                            print doc "state differs: " what ": sender " f[6] ", receiver " state[to, key]
                        if (head[to, key] != f[10])
                            print doc "header differs: " what
                        # The prices the copy must carry: none after a send without them.
                        if (lines[to, key] != f[8])
                            print doc (f[2] == "notice" ? "text differs: " : "lines differ: ") what
                        else if (prices[to, key] != (f[11] == "t" ? "" : f[9]))
                            print doc "prices differ: " what
                    }
                }
                if (at == to && !((from, key) in state && sent[from, key] == "t")) {
                    # A notice its sender deleted: the copy it delivered stays, as long as it is
                    # that very notice.
                    if (f[2] == "notice" && (from, key) in deleted && deleted[from, key] == f[8])
                        continue
                    print doc "at the receiver only, not held as sent by the sender (" from "): " what
                }
            }
        }' "$tmp/homes" "$tmp/rows.$i" >"$tmp/diff.$i"
}

# Decides the parts that were prepared at the first read and whose transaction has ended since,
# so that the second read sees their outcome on both sides: resolve, then again while such a
# part is still prepared (another session may be deciding it), for at most a minute. A part
# whose transaction still runs is left; nothing of it showed in the first read.
check_settle() { # prepared-list
    local list=$1 n m gids origin txids try left
    declare -A origin_of
    # Nothing was prepared at the first read: every transaction it saw was decided by then.
    cut -d'|' -f2 "$list" | grep -q '^korvo:' || return 0
    for n in "${NAMES[@]}"; do
        origin_of[$(psql_su "$n" ubo -tAc "select korvo_xfer_origin()")]=$n
    done
    for try in $(seq 120); do
        resolve_prepared
        left=0
        for n in "${NAMES[@]}"; do
            gids=$(psql_su "$n" ubo -tA <<'SQL' | grep -Fxf <(sed -n "s/^$n|\([^|]*\)|.*/\1/p" "$list") || true
select gid from pg_prepared_xacts where database = current_database() and gid like 'korvo:%';
SQL
)
            [[ -n $gids ]] || continue
            for origin in "${!origin_of[@]}"; do
                txids=$(grep -F "$origin" <<<"$gids" | cut -d: -f3 | grep -E '^[0-9]+$' |
                        paste -sd, -) || true
                [[ -n $txids ]] || continue
                m=${origin_of[$origin]}
                [[ $(psql_su "$m" ubo -tAc "select count(*) from unnest('{$txids}'::bigint[]) t
                                          where txid_status(t) is distinct from 'in progress'") == 0 ]] || left=1
            done
        done
        ((left)) || return 0
        sleep 0.5
    done
}
