#!/usr/bin/env bash
# SIGTERM or SIGHUP with a packet open: the terminal is restored and the
# work directory keeps its files, so nothing written there is lost.
#   bash shell_signals.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
e2e_begin shell-signals "$@"

# With no settings file the download area is the start-up directory.
"$build/mkpacket" --sample "$home" >/dev/null || fail "mkpacket could not build the sample packet"

write_run "BRINDLEX_HOME=\"$home\" sh -c 'echo \$\$ >\"\$1\"; exec \"\$2\"' sh \"$work/pid\" \"$binary\"" \
    "${report_exit[@]}"

work_holds() { ls "$home/BRDXTEMP" 2>/dev/null | grep -qix "$1"; }

# One run per signal: a packet open, then the signal from outside.
ends_keeping_the_work_directory() {
    local signal=$1 status=$2
    start_session
    wait_for "File   Mail   Configure"

    # File -> Open, the first packet, then the status window closed. The
    # packet is open once MESSAGES.DAT, unpacked behind the status window,
    # has been moved into the work directory.
    keys M-f Enter
    wait_for "QWK Files"
    keys Enter
    wait_for "This Packet contains"
    keys Enter
    wait_gone "Status on Mail Packet"
    wait_until "packet not unpacked" work_holds control.dat
    wait_until "MESSAGES.DAT never reached the work directory" work_holds messages.dat

    kill "-$signal" "$(cat "$work/pid")"
    wait_for "<- modes"
    expect_screen "SIG$signal did not end the program with $status" "^status=$status"
    expect_screen "terminal modes not restored after SIG$signal" -F "icanon echo <- modes"
    work_holds messages.dat || fail "the work directory was emptied on SIG$signal"
    tmx kill-session -t brx
}

ends_keeping_the_work_directory TERM 143
ends_keeping_the_work_directory HUP 129
echo "PASS"
