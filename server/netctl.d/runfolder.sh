# shellcheck shell=bash

# The run folder (server/netctl dir): made and checked (run_folder, state_file), its addresses
# (hosts, load_hosts), the secrets made once (read_secret), the client's settings korvo.ini and the
# tests' fixture.ini (make_run_dir), and the marks an older netctl left in another layout, taken
# over once (migrate_marks, migrate_pools).
#
# The run folder holds korvo.ini (the client's settings: the gate login and the certificate
# authority), fixture.ini (the tests' maintenance login and the servers' peer login; readable by
# its owner only), tls/ (the local certificate authority and one certificate per server) and
# tmp/ (the servers' temporary files, whatever the caller's TMPDIR). The logins' passwords are
# made once into files of netctl's user alone (secret, gate_secret, peer_secret, ...), and reach
# the programs that need them on standard input or in such files, never on a command line or in
# an environment. The gate's (gate_secret, the copy korvo.ini is written from at every start)
# is no secret: every client on the machine reads it in korvo.ini (README).

# The servers' temporary folder (tmp/ of the run folder, theirs alone): MariaDB writes its
# temporary files from its start, PostgreSQL's tools theirs.
server_tmp() { server_folder "$RUN/tmp" 700; }

# The run folder: netctl's user's, written by nobody else (another user's folder, or a link
# where it should be, is refused), and its own folder of marks and pids in it.
run_folder() {
    [[ -L $RUN ]] && die "$RUN is a link: refusing it as the run folder"
    [[ -d $RUN ]] || mkdir -p "$RUN"
    [[ -O $RUN ]] || die "$RUN belongs to another user: refusing it as the run folder"
    chmod 755 "$RUN"
    [[ -L $STATE ]] && die "$STATE is a link: refusing it"
    [[ -d $STATE ]] || mkdir "$STATE"
    [[ -O $STATE ]] || die "$STATE belongs to another user: refusing it"
    chmod 755 "$STATE"
}

# One of netctl's own files of the state folder, never a link.
state_file() { # name -> path
    [[ -L $STATE/$1 ]] && die "$STATE/$1 is a link: refusing it"
    echo "$STATE/$1"
}

addr_of() { # name -> address
    local i
    for i in "${!NAMES[@]}"; do
        [[ ${NAMES[$i]} == "$1" ]] && { echo "${ADDRS[$i]}"; return; }
    done
}

# The network's addresses: those its run folder was made with (hosts, netctl's own file of the
# run folder), else KORVO_NET_HOSTS. A run folder made with others than KORVO_NET_HOSTS names
# keeps its own, and says so when a lifecycle command starts.
load_hosts() {
    local wanted=()
    read -r -a wanted <<< "${KORVO_NET_HOSTS:-127.0.0.41 127.0.0.42 127.0.0.43}"
    if [[ -f $RUN/hosts && ! -L $RUN/hosts ]]; then
        read -r -a ADDRS < "$RUN/hosts"
        if [[ -n ${KORVO_NET_HOSTS:-} && "${wanted[*]}" != "${ADDRS[*]}" && ${KORVO_NET_LOCK_HELD:-} != 1 ]] &&
           [[ $cmd =~ ^(start|startone|reset|demo)$ ]]; then
            echo "netctl: the network of $RUN was made with the addresses ${ADDRS[*]}, not those of KORVO_NET_HOSTS (${wanted[*]}): it uses ${ADDRS[*]} (stop it and remove $RUN, or set KORVO_NET_DIR, for other addresses)" >&2
        fi
    else
        ADDRS=("${wanted[@]}")
    fi
    [[ ${#ADDRS[@]} -eq 3 ]] || die "KORVO_NET_HOSTS must name three addresses"
}

read_secret() { # variable name: the secret `name` of the run folder (made once) into `variable`
    if [[ ! -f $RUN/$2 ]]; then
        (umask 077; head -c 18 /dev/urandom | base64 | tr -d '/+=' > "$RUN/$2")
    fi
    IFS= read -r "$1" < "$RUN/$2" || [[ -n ${!1} ]]
}

make_run_dir() {
    run_folder
    server_tmp
    [[ -L $RUN/hosts ]] && die "$RUN/hosts is a link: refusing it"
    [[ -f $RUN/hosts ]] || echo "${ADDRS[*]}" > "$RUN/hosts"
    read_secret SECRET secret
    read_secret EINV_ADMIN_SECRET einvoice_admin_secret
    local account accounts value
    accounts=$(einv_accounts)
    EINV_ACCOUNTS=()
    for account in $accounts; do
        read_secret value "einvoice_account_$account"
        EINV_ACCOUNTS+=("$account=$value")
    done
    read_secret GATE_SECRET gate_secret
    read_secret PEER_SECRET peer_secret
    read_secret SELF_SECRET self_secret
    make_certificates
    # korvo.ini is written anew at every start; the user's own [client] section (the work
    # folder) is carried over.
    local client=
    [[ -f $RUN/korvo.ini ]] && client=$(awk '
        /^[[:space:]]*\[/ { s = tolower($0); gsub(/[[:space:]\r]/, "", s); keep = (s == "[client]") }
        keep' "$RUN/korvo.ini")
    (umask 022; cat > "$RUN/korvo.ini" <<INI
[database]
port=$PORT
dbname=ubo
user=korvo_gate
password=$GATE_SECRET
sslmode=verify-full
sslrootcert=$RUN/tls/ca.crt
connect_timeout=${KORVO_CONNECT_TIMEOUT:-30}

[hosts]
base=${DOMAINS[0]}
backup=${DOMAINS[0]}-backup
newmember=${DOMAINS[1]}

[addresses]
${DOMAINS[0]}=${ADDRS[0]}
${DOMAINS[0]}-backup=${ADDRS[0]}

[mail]
host=${ADDRS[0]}
port=$MAILPORT
security=starttls
cafile=$RUN/mail/cert.pem
user=

[maker]
addresspage=https://${ADDRS[0]}:$ADDRPORT/juso/
addresspagecert=$RUN/tls/${NAMES[0]}.crt

[einvoice]
host=${ADDRS[0]}
secondhost=
port=$EINVPORT
database=tavnet
user=
charset=utf8mb4
cafile=$RUN/tls/ca.crt
pageaddress=https://${ADDRS[0]}:$EINVPAGEPORT
pagepath=$EINVPATH
homepage=https://${ADDRS[0]}:$EINVPAGEPORT/tavnet/

[einvoiceusers]
$(for account in $accounts; do echo "${account^^}=$account"; done)

[net]
dir=$RUN
einvoicepagelog=$(einv_page_dir)/page.log
mailinbox=$RUN/mail/inbox
mailuser=korvo-mail
mailpasswordfile=$RUN/mail/secret
base=${ADDRS[0]}
member1=${ADDRS[1]}
member2=${ADDRS[2]}
INI
)
    [[ -z $client ]] || printf '\n%s\n' "$client" >> "$RUN/korvo.ini"
    (umask 077; cat > "$RUN/fixture.ini" <<INI
[fixture]
user=ubo
password=$SECRET

[peer]
user=korvo_peer
password=$PEER_SECRET

[einvoice]
adminuser=tavadmin
adminpassword=$EINV_ADMIN_SECRET

[einvoiceaccounts]
$(printf '%s\n' "${EINV_ACCOUNTS[@]}")
INI
)
}

# netctl's marks of a run folder made by an older netctl, which kept them in the servers'
# folders and in the run folder itself: taken over once into the state folder (a number read
# as the servers' user, checked before use), then removed as that user. The old supervisor
# (its pid in the run folder, which only netctl's user writes) is ended with its session.
migrate_marks() {
    local n old pid layout=0
    { read -r layout < "$STATE/layout"; } 2>/dev/null || layout=0
    [[ $layout =~ ^[0-9]+$ ]] || layout=0
    ((layout < 3)) || return 0
    ((layout < 2)) || { migrate_pools; return 0; }
    for n in "${NAMES[@]}"; do
        [[ -d $RUN/$n && ! -L $RUN/$n ]] || continue
        [[ -e $RUN/$n/down || -L $RUN/$n/down ]] && : >"$(state_file "down.$n")"
        if [[ -e $RUN/$n/schema.md5 ]]; then
            old=$(pg_file read "$RUN/$n/schema.md5" | head -n 1) || exit 1
            [[ $old =~ ^[0-9a-f]{32}$ ]] && echo "$old" >"$(state_file "schema.$n.md5")"
        fi
        pg_rm "$RUN/$n/down" "$RUN/$n/schema.md5"
    done
    if [[ -d $RUN/einvoice && ! -L $RUN/einvoice ]]; then
        python_exe
        old=$(pg_file read "$RUN/einvoice/schema.md5" | head -n 1) || exit 1
        [[ $old =~ ^[0-9a-f]{32}$ ]] && echo "$old" >"$(state_file einvoice.md5)"
        pid=$(pg_pid_file "$RUN/einvoice/page.pid") || exit 1
        proc_is "$pid" "$PYTHON" "$EUID" "$ROOT/server/einvoicepage.py" && end_procs 40 "$pid"
        pg_rm "$RUN/einvoice/schema.md5" "$RUN/einvoice/page.pid" "$RUN/einvoice/page.cnf"
    fi
    for old in mail/pid:mail.pid address/pid:address.pid; do
        [[ -f $RUN/${old%%:*} && ! -L $RUN/${old%%:*} ]] || continue
        mv -f "$RUN/${old%%:*}" "$(state_file "${old#*:}")"
    done
    if [[ -f $RUN/supervisor.pid && ! -L $RUN/supervisor.pid ]]; then
        { read -r pid < "$RUN/supervisor.pid"; } 2>/dev/null || pid=
        rm -f "$RUN/supervisor.pid"
        if proc_is "$pid" "$BASH" "$EUID" supervise; then
            end_procs 40 "$pid" || true
            end_group "$pid"
        fi
    fi
    rm -rf "$RUN/supervisor" "$RUN/lifecycle.lock"
    migrate_pools
}

# The pools an older netctl started as daemons of their own (their pids in their pool.pid, read
# as the servers' user and used only when they name such a pool) end, with the supervisor that
# started them, so that the supervisor's own children take their place.
migrate_pools() {
    local n pid
    stop_supervisor
    for n in "${NAMES[@]}"; do
        [[ -d $RUN/$n/pool && ! -L $RUN/$n/pool ]] || continue
        pid=$(pg_pid_file "$RUN/$n/pool/pool.pid")
        if proc_is "$pid" "$PGBOUNCER" "$PG_UID" "$RUN/$n/pool/pool.ini"; then end_procs 100 "$pid" || true; fi
        pg_rm "$RUN/$n/pool/pool.pid"
    done
    echo 3 >"$(state_file layout)"
}
