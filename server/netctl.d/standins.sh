# shellcheck shell=bash

# The stand-ins netctl runs as its own user beside the servers on a test network: the mail sink
# and the address search page (python programs of server/, their pids in state/). The e-invoice
# stand-in is in einvoice.sh.
#
# Beside the servers runs a mail sink (server/mailsink.py) on the base address, port 2525: it
# offers STARTTLS with a certificate of the run folder (mail/cert.pem, which the client's
# settings name as the authority to trust) and keeps every mail it gets in mail/inbox.
# And the address search page (server/addresspage.py) on the base address, port 8443, over https
# with the base server's certificate, which the client's settings pin for that page.

PYTHON=

# What netctl runs as its own user beside the servers: the mail sink, the address page and the
# e-invoice page, each a python program of server/ whose pid netctl keeps in its state folder.
# Its pid when it runs (validated: that program, of netctl's user), else nothing.
own_pid() { # pid-file script
    local pid
    python_exe
    { read -r pid < "$(state_file "$1")"; } 2>/dev/null || return 0
    proc_is "$pid" "$PYTHON" "$EUID" "$ROOT/server/$2" && echo "$pid"
    return 0
}

# The python program itself (not a wrapper script that starts it), in PYTHON: what the pids of
# those programs name.
python_exe() {
    local found magic=''
    [[ -n $PYTHON ]] && return 0
    found=$(command -v python3) || die "python3 is not installed"
    # The file python3 leads to, when that is a program (starting python to ask it costs seconds
    # on a busy machine); else python3 is asked which program it runs.
    PYTHON=$(realpath -e -- "$found") || die "python3 is not installed"
    { IFS= read -r -n 4 magic < "$PYTHON"; } 2>/dev/null || true
    [[ $magic == $'\x7fELF' ]] && return 0
    # A wrapper (a version manager's shim): its answer kept in the state folder for that wrapper.
    local kept_for='' kept=''
    { IFS=$'\t' read -r kept_for kept < "$STATE/python"; } 2>/dev/null || true
    magic=''
    [[ -n $kept ]] && { IFS= read -r -n 4 magic < "$kept"; } 2>/dev/null || true
    if [[ $kept_for == "$PYTHON" && $magic == $'\x7fELF' ]]; then PYTHON=$kept; return 0; fi
    kept_for=$PYTHON
    PYTHON=$(python3 -c 'import os, sys; print(os.path.realpath(sys.executable))') ||
        die "python3 is not installed"
    if [[ -d $STATE && -O $STATE && ! -L $STATE/python ]]; then
        printf '%s\t%s\n' "$kept_for" "$PYTHON" 2>/dev/null >"$STATE/python" || true
    fi
}

# Starts one of them (its pid into the state folder) and waits until it listens on `port`.
start_own() { # pid-file port log what program-and-args...
    local pidfile port=$2 log=$3 what=$4 pid i
    pidfile=$(state_file "$1")
    shift 4
    "$@" >"$log" 2>&1 &
    pid=$!
    echo "$pid" > "$pidfile"
    for i in $(seq 100); do
        (exec 3<>"/dev/tcp/${ADDRS[0]}/$port") 2>/dev/null && return 0
        proc_stat "$pid" && [[ ${PROC_STAT[0]} != Z ]] || break
        sleep 0.1
    done
    die "$what did not start; see $log"
}

# Stops one of them: the process its pid names, when that is the program.
stop_own() { # pid-file script
    local pid
    python_exe
    pid=$(own_pid "$1" "$2")
    if [[ -n $pid ]]; then
        end_procs 40 "$pid" || die "$2 ($pid) did not stop"
    fi
    rm -f "$(state_file "$1")"
}

# The mail sink: certificate and account once, then the process (its pid in state/mail.pid).
start_mailsink() {
    local dir=$RUN/mail addr=${ADDRS[0]}
    python_exe
    [[ -L $dir || -L $dir/inbox ]] && die "$dir is a link: refusing it"
    mkdir -p "$dir/inbox"
    if [[ ! -f $dir/cert.pem ]]; then
        openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=$addr" \
            -addext "subjectAltName=IP:$addr" -keyout "$dir/key.pem" -out "$dir/cert.pem" \
            >/dev/null 2>&1 || die "cannot make the mail sink's certificate"
        chmod 600 "$dir/key.pem"
    fi
    [[ -f $dir/secret ]] || (umask 077; head -c 18 /dev/urandom | base64 | tr -d '/+=' > "$dir/secret")
    [[ -n $(own_pid mail.pid mailsink.py) ]] && return 0
    start_own mail.pid $MAILPORT "$dir/sink.log" "the mail sink" \
        "$PYTHON" "$ROOT/server/mailsink.py" --listen "$addr" --port $MAILPORT --dir "$dir/inbox" \
        --cert "$dir/cert.pem" --key "$dir/key.pem" --user korvo-mail --password-file "$dir/secret"
}

# The address search page (its pid in state/address.pid).
start_addresspage() {
    local dir=$RUN/address addr=${ADDRS[0]} tls=$RUN/tls
    python_exe
    [[ -L $dir ]] && die "$dir is a link: refusing it"
    mkdir -p "$dir"
    [[ -n $(own_pid address.pid addresspage.py) ]] && return 0
    start_own address.pid $ADDRPORT "$dir/page.log" "the address page" \
        "$PYTHON" "$ROOT/server/addresspage.py" --listen "$addr" --port $ADDRPORT \
        --cert "$tls/${NAMES[0]}.crt" --key "$tls/${NAMES[0]}.key"
}

stop_addresspage() { stop_own address.pid addresspage.py; }

stop_mailsink() { stop_own mail.pid mailsink.py; }
