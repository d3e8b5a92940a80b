# shellcheck shell=bash

# The e-invoice service's stand-in: its MariaDB server (start_einvoice, stop_einvoice), its
# database, accounts and tables (load_einvoice) and its issue page (start_einvoicepage), each run
# as an OS user of its own.
#
# And a stand-in of the electronic tax-invoice service: MariaDB on the base address, port 3306,
# TLS required (the base server's certificate), the tables of server/einvoice in its private
# database "tavstore" and, in "tavnet", the views through which each member's own service
# account reaches its own rows only. One account per demo member (its user id at the service;
# the password in fixture.ini [einvoiceaccounts], the member's account name in korvo.ini
# [einvoiceusers]); the tests' set-up account in fixture.ini [einvoice]. Its issue page
# (server/einvoicepage.py) on the base address, port 8445, over https, asks for the account.
# MariaDB runs as its own OS user and the page as one of its own (see start_einvoice).

# The e-invoice service's stand-in: a MariaDB server of its own, TLS required, in einvdb/ of the
# run folder. Started by root it runs as MariaDB's own OS user (mysql), never root nor the
# servers' user: einvdb/ is netctl's, its folders data/, log/ and tmp/ MariaDB's user's alone,
# and sock/ (its socket) MariaDB's user's, open to the e-invoice page's user only, so the
# servers' user can neither read its data nor put anything in the place of its socket. Its
# certificate is its own (for the base address, from the network's authority), its key read by
# MariaDB's user only: the servers' user, who holds the base server's key, cannot answer as
# the stand-in either. Without root, all of it runs as netctl's user.
MARIADBD=${KORVO_MARIADBD:-/usr/sbin/mariadbd}
einv_dir() { echo "$RUN/einvdb"; }
# The demo members' user ids at the service (the first value of each row of members.sql).
einv_accounts() { sed -nE "s/^[[:space:]]*\(?\('([A-Za-z0-9_.-]+)'.*/\1/p" "$ROOT/server/einvoice/members.sql"; }
einv_owner() { if [[ $EUID -eq 0 ]]; then echo mysql; else echo "$ME"; fi; }
# Runs a command as the stand-in's user, from /, its temporary files in its own tmp/.
as_einv() {
    local tmp
    tmp=$(einv_dir)/tmp
    if [[ $EUID -eq 0 ]]; then
        (cd / && exec setpriv --reuid=mysql --regid=mysql --init-groups --reset-env -- env TMPDIR="$tmp" "$@")
    else
        TMPDIR=$tmp "$@"
    fi
}
einv_sql() { # [mariadb args...] -- as the stand-in's superuser (its owner), through its socket
    as_einv mariadb --no-defaults --socket="$(einv_dir)/sock/mysqld.sock" -u "$(einv_owner)" "$@"
}

# A folder of netctl's folders for the e-invoice service (einvdb/, einvpage/ and theirs), made
# by netctl's user, never through a link, and given to `owner`:`group` with `mode` (the owner
# and group only when netctl runs as root).
einv_folder() { # path mode owner group
    [[ -L $1 ]] && die "$1 is a link, where a folder of the e-invoice service should be: refusing it (remove it)"
    [[ -e $1 && ! -d $1 ]] && die "$1 is not a folder: refusing it (remove it)"
    [[ -d $1 ]] || mkdir "$1"
    if [[ $EUID -eq 0 ]]; then chown -h "$3:$4" "$1"; fi
    chmod "$2" "$1"
}

# The number of the stand-in's pid file, read as its user for at most two seconds and 32 bytes,
# when it names the running stand-in (its program, its user, its data folder).
einv_pid() {
    local dir line
    dir=$(einv_dir)
    [[ -e $dir/data/mysqld.pid ]] || return 0
    line=$(as_einv timeout -s KILL 2 head -c 32 -- "$dir/data/mysqld.pid" 2>/dev/null | tr -c '0-9\n' '#' | head -n 1) || true
    [[ $line =~ ^[1-9][0-9]{0,9}$ ]] || return 0
    proc_is "$line" "$MARIADBD" "$(id -u "$(einv_owner)")" "--datadir=$dir/data" && echo "$line"
    return 0
}

# The stand-in of the earlier layout: run as the servers' user from einvoice/, their folder.
# Its pid (read as that user, checked), and its ending with the folder's removal (as that user).
einv_old_pid() {
    [[ -d $RUN/einvoice && ! -L $RUN/einvoice ]] || return 0
    local pid
    pid=$(pg_pid_file "$RUN/einvoice/db/mysqld.pid")
    proc_is "$pid" "$MARIADBD" "$PG_UID" "--datadir=$RUN/einvoice/db" && echo "$pid"
    return 0
}
einv_retire_old() {
    local pid
    [[ -d $RUN/einvoice && ! -L $RUN/einvoice ]] || return 0
    pid=$(einv_old_pid)
    if [[ -n $pid ]]; then end_procs 200 "$pid" || die "the e-invoice stand-in of the earlier layout ($pid) did not stop"; fi
    step "removing the e-invoice stand-in's earlier folder ($RUN/einvoice) ..."
    as_pg find "$RUN/einvoice" -mindepth 1 -delete 2>/dev/null || true
    rmdir "$RUN/einvoice" 2>/dev/null || true
}

# The stand-in's certificate and key (made again when the network's authority no longer
# vouches for it at the base address).
einv_certificate() {
    local dir tls=$RUN/tls
    dir=$(einv_dir)
    [[ -L $dir/server.crt || -L $dir/server.key ]] && die "$dir holds a link for its certificate: refusing it"
    if [[ -f $dir/server.key ]] &&
       openssl verify -CAfile "$tls/ca.crt" -verify_ip "${ADDRS[0]}" "$dir/server.crt" >/dev/null 2>&1; then
        return 0
    fi
    rm -f "$dir/server.crt" "$dir/server.key" "$dir/server.csr"
    (umask 077
     openssl req -newkey rsa:2048 -nodes -subj "/CN=${ADDRS[0]}" \
         -keyout "$dir/server.key" -out "$dir/server.csr" >/dev/null 2>&1 &&
     openssl x509 -req -in "$dir/server.csr" -CA "$tls/ca.crt" -CAkey "$tls/ca.key" \
         -set_serial "0x$(openssl rand -hex 16)" -days 3650 \
         -extfile <(printf 'subjectAltName=IP:%s,DNS:%s\n' "${ADDRS[0]}" "${DOMAINS[0]}") \
         -out "$dir/server.crt" >/dev/null 2>&1) || die "making the e-invoice stand-in's certificate failed"
    rm -f "$dir/server.csr"
    chmod 644 "$dir/server.crt"
    if [[ $EUID -eq 0 ]]; then chgrp mysql "$dir/server.key"; fi
    chmod 640 "$dir/server.key"
}

start_einvoice() {
    local dir addr=${ADDRS[0]} owner group i
    dir=$(einv_dir)
    command -v "$MARIADBD" >/dev/null || die "MariaDB is not installed ($MARIADBD)"
    owner=$(einv_owner)
    id -u "$owner" >/dev/null 2>&1 || die "MariaDB's user $owner is missing (it comes with the mariadb-server package)"
    einv_page_account
    group=$(id -gn "$(einv_page_user)")
    einv_retire_old
    einv_folder "$dir" 755 "$ME" "$(id -gn)"
    einv_folder "$dir/data" 700 "$owner" "$(id -gn "$owner")"
    einv_folder "$dir/log" 750 "$owner" "$(id -gn "$owner")"
    einv_folder "$dir/tmp" 700 "$owner" "$(id -gn "$owner")"
    einv_folder "$dir/sock" 750 "$owner" "$group"
    einv_certificate
    if [[ ! -d $dir/data/mysql ]]; then
        step "making the e-invoice stand-in's data (mariadb-install-db) ..."
        EINV_FRESH=1
        as_einv find "$dir/data" -mindepth 1 -delete
        as_einv bash -c '"$@" >"$0" 2>&1' "$dir/log/install.log" \
            mariadb-install-db --no-defaults --datadir="$dir/data" --auth-root-authentication-method=socket \
            --auth-root-socket-user="$owner" --skip-test-db &
        wait_jobs "making the e-invoice stand-in's data" $! ||
            die "making the e-invoice stand-in's data folder failed; see $dir/log/install.log"
    fi
    [[ -n $(einv_pid) ]] && return 0
    step "starting the e-invoice stand-in (MariaDB) ..."
    if (exec 3<>"/dev/tcp/$addr/$EINVPORT") 2>/dev/null; then
        die "address $addr port $EINVPORT is already taken by another program; set KORVO_NET_HOSTS to free addresses"
    fi
    as_einv "$MARIADBD" --no-defaults --datadir="$dir/data" --pid-file="$dir/data/mysqld.pid" \
        --socket="$dir/sock/mysqld.sock" --tmpdir="$dir/tmp" --bind-address="$addr" --port=$EINVPORT \
        --skip-name-resolve --require-secure-transport=ON \
        --ssl-ca="$RUN/tls/ca.crt" --ssl-cert="$dir/server.crt" --ssl-key="$dir/server.key" \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
        --default-time-zone=+09:00 --skip-log-bin --innodb-buffer-pool-size=32M \
        --innodb-log-file-size=16M --innodb-flush-log-at-trx-commit=0 --skip-innodb-doublewrite \
        --performance-schema=OFF --log-error="$dir/log/server.log" >/dev/null 2>&1 &
    for i in $(seq 300); do
        einv_sql -e "select 1" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    die "the e-invoice stand-in did not start; see $dir/log/server.log"
}

stop_einvoice() {
    local pid
    for pid in "$(einv_pid)" "$(einv_old_pid)"; do
        [[ -z $pid ]] || end_procs 200 "$pid" || die "the e-invoice stand-in ($pid) did not stop"
    done
}

# What the stand-in's tables are made of (its mark in state/einvoice.md5 once loaded).
einv_hash() { cat "$ROOT"/server/einvoice/*.sql | md5sum | cut -c1-32; }
EINV_FRESH=0

# The database, its accounts and tables (made again when server/einvoice changed) and, with
# "fresh", every row back to the demo members' accounts.
load_einvoice() { # [fresh]
    local dir hash
    dir=$(einv_dir)
    hash=$(einv_hash)
    local old=
    { read -r old < "$(state_file einvoice.md5)"; } 2>/dev/null || true
    if [[ $old != "$hash" ]]; then
        einv_sql -e "drop database if exists tavnet; drop database if exists tavstore" ||
            die "resetting the e-invoice stand-in failed"
    fi
    {
        # Accounts of earlier layouts (one account for every member, the page's own) go.
        echo "drop user if exists 'tav'@'%', 'tavpage'@'localhost';"
        echo "create database if not exists tavstore character set utf8mb4 collate utf8mb4_general_ci;"
        echo "create database if not exists tavnet character set utf8mb4 collate utf8mb4_general_ci;"
        echo "use tavstore;"
        cat "$ROOT/server/einvoice/tables.sql"
        if [[ ${1:-} == fresh ]]; then
            echo "delete from DEAL_STMT_ITEM; delete from DEAL_STMT; delete from TAX_BILL_ITEM;"
            echo "delete from TAX_BILL; delete from CUSTOMER; delete from g4_member;"
        fi
        cat "$ROOT/server/einvoice/members.sql"
        cat "$ROOT/server/einvoice/access.sql"
        # The tests' set-up account: every row of the private tables, and the accounts.
        echo "create user if not exists 'tavadmin'@'%' identified by '$EINV_ADMIN_SECRET';"
        echo "alter user 'tavadmin'@'%' identified by '$EINV_ADMIN_SECRET';"
        echo "grant select, insert, update, delete on tavstore.* to 'tavadmin'@'%';"
        echo "grant execute on procedure tavstore.open_account to 'tavadmin'@'%';"
        echo "grant execute on procedure tavstore.close_account to 'tavadmin'@'%';"
        local entry
        for entry in "${EINV_ACCOUNTS[@]}"; do
            echo "call tavstore.open_account('${entry%%=*}', '${entry#*=}');"
        done
    } | einv_sql || die "loading the e-invoice stand-in's tables failed"
    echo "$hash" > "$(state_file einvoice.md5)"
}

# The stand-in's issue page, run as a user of its own, never root nor the servers' user: started
# by root, as the system user korvo-einvoice (made by netctl when missing), else as netctl's
# user. It reaches the stand-in's socket, and nothing of the servers' user is in its way. Its
# folder einvpage/ is netctl's: the copies of the page's programs it runs (bin/), the
# certificate and key it answers with (the base server's, the key readable by its group), and
# log/, the page's user's, where it writes page.log and page.err. Its pid in state/einvpage.pid.
EINV_PAGE_USER=korvo-einvoice
einv_page_user() { if [[ $EUID -eq 0 ]]; then echo "$EINV_PAGE_USER"; else echo "$ME"; fi; }
einv_page_home() { echo "$RUN/einvpage"; }
einv_page_dir() { echo "$RUN/einvpage/log"; }

# The page's user, made once (a system user with a group of its own, no home, no shell). Two
# networks starting at once may both try: the one that finds the user file locked tries again.
einv_page_account() {
    local i
    [[ $EUID -eq 0 ]] || return 0
    for i in $(seq 40); do
        id -u "$EINV_PAGE_USER" >/dev/null 2>&1 && return 0
        useradd --system --user-group --no-create-home --home-dir /nonexistent \
            --shell /usr/sbin/nologin --comment "korvo e-invoice page" "$EINV_PAGE_USER" \
            >/dev/null 2>&1 && return 0
        sleep 0.5
    done
    die "cannot make the e-invoice page's user $EINV_PAGE_USER (useradd)"
}

# What runs a command as the page's user, in EINV_AS (from root: its ids and groups, no new
# privileges, a clean environment; nothing otherwise). A simple command, so that a command
# started with it in the background has the pid of the program it runs.
einv_page_as() {
    local user
    user=$(einv_page_user)
    EINV_AS=()
    if [[ $EUID -eq 0 ]]; then
        EINV_AS=(setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups --no-new-privs --reset-env --)
    fi
}

# The pythons the page may run: netctl's own, else the system's (netctl's may live in root's
# home, closed to the page's user); in EINV_PYTHONS.
einv_page_pythons() {
    python_exe
    EINV_PYTHONS=("$PYTHON")
    local p
    p=$(realpath -e /usr/bin/python3 2>/dev/null) && [[ $p != "$PYTHON" ]] && EINV_PYTHONS+=("$p")
    return 0
}

# The python program the page runs (in EINV_PYTHON): the first of them the page's user may run.
einv_page_python() {
    local p
    [[ -n ${EINV_PYTHON:-} ]] && return 0
    einv_page_pythons
    einv_page_as
    for p in "${EINV_PYTHONS[@]}"; do
        if (cd / && "${EINV_AS[@]}" /bin/sh -c 'exec "$@"' sh "$p" -c 'import ssl') >/dev/null 2>&1; then
            EINV_PYTHON=$p
            return 0
        fi
    done
    die "no python3 that the e-invoice page's user $(einv_page_user) may run"
}

# The page's pid when it runs (validated: one of those pythons running the page's copy, as the
# page's user; which of them the user may run is asked only to start one).
einv_page_pid() {
    local pid p uid home
    { read -r pid < "$(state_file einvpage.pid)"; } 2>/dev/null || return 0
    einv_page_pythons
    uid=$(id -u "$(einv_page_user)")
    home=$(einv_page_home)
    for p in "${EINV_PYTHONS[@]}"; do
        if proc_is "$pid" "$p" "$uid" "$home/bin/einvoicepage.py"; then
            echo "$pid"
            return 0
        fi
    done
    return 0
}

start_einvoicepage() {
    local home addr=${ADDRS[0]} user group log pid f i
    einv_page_account
    home=$(einv_page_home)
    log=$(einv_page_dir)
    user=$(einv_page_user)
    group=$(id -gn "$user")
    einv_folder "$home" 755 "$ME" "$(id -gn)"
    einv_folder "$home/bin" 755 "$ME" "$(id -gn)"
    einv_folder "$log" 755 "$user" "$group"
    [[ -n $(einv_page_pid) ]] && return 0
    einv_page_python
    # A page of the earlier layout, run as netctl's user from the source tree, goes.
    stop_own page.pid einvoicepage.py
    rm -f "$home/page.log" "$home/page.err"
    for f in einvoicepage.py einvoicedb.py localpage.py; do
        install -m 644 "$ROOT/server/$f" "$home/bin/$f"
    done
    install -m 644 "$RUN/tls/${NAMES[0]}.crt" "$home/page.crt"
    install -m 640 -g "$group" "$RUN/tls/${NAMES[0]}.key" "$home/page.key"
    # The page's user opens its own error log (root writes nothing in log/); the shell gives
    # its pid to the page.
    einv_page_as
    "${EINV_AS[@]}" /bin/sh -c 'cd / && exec "$@" >"$0" 2>&1 </dev/null' "$log/page.err" \
        "$EINV_PYTHON" "$home/bin/einvoicepage.py" --listen "$addr" --port $EINVPAGEPORT \
        --cert "$home/page.crt" --key "$home/page.key" --path "$EINVPATH" \
        --socket "$(einv_dir)/sock/mysqld.sock" --database tavnet --log "$log/page.log" &
    pid=$!
    echo "$pid" > "$(state_file einvpage.pid)"
    for i in $(seq 100); do
        (exec 3<>"/dev/tcp/$addr/$EINVPAGEPORT") 2>/dev/null && return 0
        proc_stat "$pid" && [[ ${PROC_STAT[0]} != Z ]] || break
        sleep 0.1
    done
    die "the e-invoice page did not start; see $log/page.err"
}

stop_einvoicepage() {
    local pid
    pid=$(einv_page_pid)
    if [[ -n $pid ]]; then end_procs 40 "$pid" || die "the e-invoice page ($pid) did not stop"; fi
    rm -f "$(state_file einvpage.pid)"
    stop_own page.pid einvoicepage.py
}
