#!/usr/bin/env bash
# SIGTERM or SIGHUP with a packet open: the terminal is restored and the
# work directory keeps its files, so nothing written there is lost.
#   bash shell_signals.sh <brindlex binary> <build dir>
set -euo pipefail
binary=$(realpath "$1")
mkpacket="$(realpath "$2")/mkpacket"
socket="brx-shell-signals-$$"
work=$(mktemp -d /tmp/brx-e2e-signals.XXXXXX)
home="$work/home"
mkdir -p "$home"

cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

screen() { tmux -L "$socket" capture-pane -p -t brx; }
fail() {
    echo "FAIL: $*" >&2
    screen >&2 || true
    exit 1
}
wait_for() {
    for _ in $(seq 1 100); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "never saw: $1"
}
keys() {
    for key in "$@"; do
        tmux -L "$socket" send-keys -t brx "$key"
        sleep 0.25
    done
}

# With no settings file the download area is the start-up directory.
"$mkpacket" --sample "$home" >/dev/null || fail "mkpacket could not build the sample packet"

cat >"$work/run" <<RUN
#!/bin/sh
cd "$work"
BRINDLEX_HOME="$home" sh -c 'echo \$\$ >"\$1"; exec "\$2"' sh "$work/pid" "$binary"
echo "status=\$?"
stty -a | tr ' ;' '\n\n' | grep -x -e icanon -e echo | tr '\n' ' '
echo "<- modes"
sleep 60
RUN
chmod +x "$work/run"

# One run per signal: a packet open, then the signal from outside.
ends_keeping_the_work_directory() {
    local signal=$1 status=$2
    tmux -L "$socket" -f /dev/null new-session -d -s brx -x 80 -y 25 -e LC_ALL=C.UTF-8 -e TERM=xterm-256color "$work/run"
    wait_for "File   Mail   Configure"

    # File -> Open, the first packet, then the status window closed.
    keys M-f Enter
    wait_for "QWK Files"
    keys Enter
    wait_for "Status on Mail Packet"
    keys Enter
    sleep 0.5
    [ -f "$home/BRDXTEMP/CONTROL.DAT" ] || ls "$home/BRDXTEMP" | grep -qi control.dat || fail "packet not unpacked"

    kill "-$signal" "$(cat "$work/pid")"
    wait_for "<- modes"
    screen | grep -q "^status=$status" || fail "SIG$signal did not end the program with $status"
    screen | grep -qF "icanon echo <- modes" || fail "terminal modes not restored after SIG$signal"
    ls "$home/BRDXTEMP" | grep -qi messages.dat || fail "the work directory was emptied on SIG$signal"
    tmux -L "$socket" kill-session -t brx
}

ends_keeping_the_work_directory TERM 143
ends_keeping_the_work_directory HUP 129
echo "PASS"
