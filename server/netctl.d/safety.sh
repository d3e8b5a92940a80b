# shellcheck shell=bash

# netctl's care as root: running a command as the servers' user (as_pg), bounded in time
# (as_pg_bounded); the servers' folders and files, read and written as that user without following
# a link or waiting on a FIFO (server_folder, pg_folder, pg_file); and pids used only when they name
# a live process of the expected program and user (proc_is), ended and waited for (end_procs).
#
# Run as root, netctl acts in the servers' folders (NAME/, tmp/: the postgres user's,
# which a database superuser can write) as that user only, refuses a link where a folder of its
# own should be, and uses a pid only when it names a live process of the expected program and
# user; its own marks and pids are in state/, which only netctl's user writes.

as_pg() {
    # From /: the caller's folder may be closed to postgres (a private checkout or temp folder).
    # Temporary files go to the servers' own folder of the run folder (server_tmp), since the
    # caller's TMPDIR may be closed to the servers' user too.
    if [[ $EUID -eq 0 ]]; then
        (cd / && TMPDIR=$RUN/tmp exec runuser -u postgres -- "$@")
    else
        TMPDIR=$RUN/tmp "$@"
    fi
}

# The servers' user id (the caller's own when netctl does not run as root).
if [[ $EUID -eq 0 ]]; then PG_UID=$(id -u postgres 2>/dev/null || echo -); else PG_UID=$EUID; fi

# A folder right under the run folder that the servers' user owns (NAME/, tmp/):
# made by netctl's user in its own run folder, never through a link, and given to the servers'
# user. What lies inside is theirs, and netctl acts there as that user only (as_pg).
server_folder() { # path mode
    [[ -L $1 ]] && die "$1 is a link, where the servers' own folder should be: refusing it (remove it)"
    [[ -e $1 && ! -d $1 ]] && die "$1 is not a folder: refusing it (remove it)"
    [[ -d $1 ]] || mkdir "$1"
    if [[ $EUID -eq 0 ]]; then chown -h postgres:postgres "$1"; fi
    chmod "$2" "$1"
}

# A folder inside one of the servers' folders, made and moded as the servers' user; a link there
# is refused, never followed.
pg_folder() { # path mode
    as_pg_bounded "$PG_FILE_WAIT" bash -c '[[ -L $1 ]] && exit 3
        [[ -e $1 && ! -d $1 ]] && exit 4
        [[ -d $1 ]] || mkdir -- "$1" || exit 1
        chmod "$2" -- "$1"' pg_folder "$1" "$2" && return 0
    case $? in
        3) die "$1 is a link, where a folder of the servers should be: refusing it (remove it)" ;;
        4) die "$1 is not a folder, where a folder of the servers should be: refusing it (remove it)" ;;
    esac
    die "cannot make $1 as the servers' user"
}

# Removes files of the servers' folders, as the servers' user.
pg_rm() { as_pg_bounded "$PG_FILE_WAIT" rm -f -- "$@"; }

# Runs a command as the servers' user for at most `seconds`: the bound is kept by a process of
# netctl's user (root's timeout, around runuser), which that user can neither stop nor end, and
# ends the command with whatever it started in its process group.
as_pg_bounded() { # seconds command...
    local seconds=$1
    shift
    if [[ $EUID -eq 0 ]]; then
        (cd / && TMPDIR=$RUN/tmp exec timeout -s KILL "$seconds" runuser -u postgres -- "$@")
    else
        TMPDIR=$RUN/tmp timeout -s KILL "$seconds" "$@"
    fi
}

# The files netctl reads and writes in the servers' folders, as the servers' user (pg_file): each
# is opened without following a link and without waiting (a FIFO with nobody at its other end
# would hold the open), and is used only when it is a regular file; a FIFO, a socket, a device
# or a link there makes the command fail naming the path. Each call ends within PG_FILE_WAIT
# seconds, so that nothing the servers' user plants holds a command (and the lifecycle lock).
PG_FILE_WAIT=15
# pg_ctl, which reads the server's pid file and opens its log as that user, waits for the
# server at most 60 s (-t 60) and is ended after PG_CTL_WAIT.
PG_CTL_WAIT=120
PG_FILE_PY='
import errno, os, stat, sys

def refuse(path, why):
    sys.stderr.write("netctl: %s %s, where a file of the servers should be: refusing it (remove it)\n" % (path, why))
    sys.exit(3)

def kind(mode):
    for test, name in ((stat.S_ISFIFO, "is a FIFO"), (stat.S_ISSOCK, "is a socket"),
                       (stat.S_ISCHR, "is a device"), (stat.S_ISBLK, "is a device"),
                       (stat.S_ISDIR, "is a folder"), (stat.S_ISLNK, "is a link")):
        if test(mode):
            return name
    return "is no regular file"

def open_file(path, flags):
    try:
        fd = os.open(path, flags | os.O_NONBLOCK | os.O_NOFOLLOW | os.O_CLOEXEC, 0o600)
    except OSError as e:
        if e.errno == errno.ENOENT and not flags & os.O_CREAT:
            return None
        if e.errno in (errno.ELOOP, errno.ENXIO, errno.EISDIR, errno.EWOULDBLOCK):
            try:
                refuse(path, kind(os.lstat(path).st_mode))
            except OSError:
                pass
        sys.stderr.write("netctl: cannot open %s as the servers\x27 user: %s\n" % (path, e.strerror))
        sys.exit(1)
    mode = os.fstat(fd).st_mode
    if not stat.S_ISREG(mode):
        refuse(path, kind(mode))
    os.set_blocking(fd, True)
    return fd

def write_all(fd, data):
    while data:
        data = data[os.write(fd, data):]

op, paths = sys.argv[1], sys.argv[2:]
if op == "read":
    fd = open_file(paths[0], os.O_RDONLY)
    if fd is not None:
        sys.stdout.buffer.write(os.read(fd, 1 << 20))
elif op in ("write", "put", "append"):
    data = sys.stdin.buffer.read()
    parts = data.split(b"\0") if op == "write" else [data]
    if op == "write" and len(parts) < len(paths) + 1:
        sys.exit("netctl: not every file to write had its contents")
    for path, content in zip(paths, parts):
        fd = open_file(path, os.O_WRONLY | os.O_CREAT | (os.O_APPEND if op == "append" else 0))
        if op != "append":
            os.ftruncate(fd, 0)
            os.fchmod(fd, 0o600)
        write_all(fd, content)
        os.close(fd)
'

# pg_file read PATH: the file (its first MiB) on standard output, nothing when there is none;
# pg_file put PATH / append PATH: standard input written to (or added at the end of) the file;
# pg_file write PATH...: the files written, their contents on standard input, each ended by a
# NUL byte. Written files are the servers' user's alone (0600). On failure it says why and
# returns 1.
pg_file() { # op path...
    local rc=0
    as_pg_bounded "$PG_FILE_WAIT" python3 -I -c "$PG_FILE_PY" "$@" || rc=$?
    ((rc == 0)) && return 0
    ((rc == 124 || rc == 137)) &&
        echo "netctl: ${*:2} took over $PG_FILE_WAIT s to $1 as the servers' user: giving up" >&2
    return 1
}

# The number on the first line of a pid file the servers' user can write, read as that user
# (pg_file: a regular file only, within PG_FILE_WAIT seconds; a link, a FIFO or a socket there
# fails naming it, and the caller fails with it); nothing unless it is a positive number.
pg_pid_file() { # path
    local text line
    text=$(pg_file read "$1") || return 1
    line=${text%%$'\n'*}
    [[ $line =~ ^[1-9][0-9]{0,9}$ ]] && echo "$line"
    return 0
}

# The fields of /proc/PID/stat from the state on (PROC_STAT[0] the state, [2] the process
# group, [3] the session, [19] the start time); 1 when there is no such process.
proc_stat() { # pid
    local line
    { IFS= read -r line < "/proc/$1/stat"; } 2>/dev/null || return 1
    read -r -a PROC_STAT <<<"${line##*) }"
}

# The real and effective user ids of process `pid` (/proc/PID/status, read whole at once: read
# line by line, bash seeks back after each line, and a line before that changed length meanwhile
# (its state, "S (sleeping)" or "R (running)") shifts the next read, so the Uid line can be
# missed), in PROC_UID; 1 when there is no such process.
proc_uid() { # pid
    local status=''
    { IFS= read -r -d '' status < "/proc/$1/status"; } 2>/dev/null
    [[ $status =~ $'\n'Uid:[[:space:]]+([0-9]+)[[:space:]]+([0-9]+) ]] || return 1
    PROC_UID=("${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}")
}

# Whether `pid` names a live process (not a zombie) of the program `exe`, run by the user id
# `uid`, and, when given, with the argument `arg` on its command line, or working in the folder
# `cwd=PATH`. A pid file's number is used for nothing else.
proc_is() { # pid exe uid [arg | cwd=PATH]
    local pid=$1 want=${4:-} a args=()
    [[ $pid =~ ^[1-9][0-9]{0,9}$ && $3 =~ ^[0-9]+$ ]] || return 1
    [[ /proc/$pid/exe -ef $2 ]] || return 1
    proc_stat "$pid" && [[ ${PROC_STAT[0]} != Z ]] || return 1
    proc_uid "$pid" && [[ ${PROC_UID[0]} == "$3" && ${PROC_UID[1]} == "$3" ]] || return 1
    case $want in
        '') return 0 ;;
        cwd=*) [[ /proc/$pid/cwd -ef ${want#cwd=} ]] ;;
        *)
            { mapfile -d '' args < "/proc/$pid/cmdline"; } 2>/dev/null || return 1
            for a in "${args[@]}"; do [[ $a == "$want" ]] && return 0; done
            return 1 ;;
    esac
}

# Ends the processes `pids` (TERM, after `wait` times 50 ms KILL) and waits until they
# are gone, 5 s at most (looked at every 10 ms: most end at once); 1 when one is left.
end_procs() { # wait pid...
    local wait=$1 p i left; shift
    (($#)) || return 0
    kill -TERM "$@" 2>/dev/null || true
    for ((i = 0; i < 500; i++)); do
        left=()
        for p in "$@"; do proc_stat "$p" && [[ ${PROC_STAT[0]} != Z ]] && left+=("$p"); done
        ((${#left[@]})) || return 0
        ((i == wait * 5)) && kill -KILL "${left[@]}" 2>/dev/null
        sleep 0.01
    done
    return 1
}

# Writes files as the servers' user, readable by it alone (pg_file: regular files only, within
# PG_FILE_WAIT seconds): their contents on standard input, each ended by a NUL byte.
as_pg_write() { # path...
    pg_file write "$@" || exit 1
}
