# shellcheck shell=bash

# netctl status: what runs of the network (each server, its pool, the supervisor), read from a
# few files of /proc and of netctl's own, without starting a program.

# The lines netctl status says of the server `name` at `address` and of its pool; 1 unless both
# run. A server is running, stopped (no server process) or not answering (its server process is
# stopped by a signal); its pool running, stopped (its server marked down by stopone, or the
# network stopped) or down (it died and is not back). What it reads are a few files of /proc and
# of netctl's own: no program is started, so it answers at once however busy the machine is.
status_of() { # name address
    local n=$1 said=stopped rc=0
    if running "$n"; then
        said=running
        [[ ${PROC_STAT[0]} != [Tt] ]] || said="not answering"
    fi
    echo "$n $2:$PORT $said"
    [[ $said == running ]] || rc=1
    if pool_running "$n"; then
        echo "$n pool $RUN/$n/pool running"
    elif [[ -e $STATE/down.$n || ! -e $STATE/supervisor.pid ]]; then
        echo "$n pool $RUN/$n/pool stopped"; rc=1
    else
        echo "$n pool $RUN/$n/pool down"; rc=1
    fi
    STATUS_SAID=$said
    return $rc
}

# netctl status: a line per server, pool and the supervisor; "network stopped" when nothing
# runs; exit 0 only when all of them run.
network_status() {
    all=0 stopped=1
    for i in "${!NAMES[@]}"; do
        status_of "${NAMES[$i]}" "${ADDRS[$i]}" || all=1
        [[ $STATUS_SAID == stopped ]] || stopped=0
        pool_running "${NAMES[$i]}" && stopped=0
    done
    supervisor_state
    case $SUP_STATE in
        running) echo "supervisor running"; stopped=0 ;;
        none) echo "supervisor stopped"; all=1 ;;
        *) echo "supervisor $SUP_STATE: $(supervisor_words)"; all=1 stopped=0 ;;
    esac
    ((stopped == 0)) || echo "network stopped"
    exit $all
}
