#!/usr/bin/env bash
# Faults met at start-up and at the open, with three replies waiting in
# the reply packet: a damaged BRINDLEX.INI (random bytes, cut short, 10 MB),
# each kept aside with a box and the defaults used; the work directory a
# file system of its own (a mount point), roomy, then too small for the
# packet, which must be named as full. After a restart with good settings
# and room that opens the packet again and closes it, every reply must be
# in a file of the user's.
#   bash fault_start_open.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
source "$(dirname "$0")/lib/faults.bash"
fault_begin start-open "$@"

# fault_scenario, then three replies packed into the reply packet.
three_replies_waiting() {
    fault_scenario
    fault_session 3
}

# damage_ini HOW: BRINDLEX.INI as that damage leaves it.
damage_ini() {
    case $1 in
        # of the right size, behind a version digit, so each field is judged
        "random bytes") python3 -c 'import random, sys; random.seed(7)
sys.stdout.buffer.write(b"1" + bytes(random.randrange(256) for _ in range(895)))' ;;
        "cut short") head -c 300 "$work/good.ini" ;;
        "10 MB") head -c 10000000 /dev/zero ;;
    esac >"$home/BRINDLEX.INI"
    cp "$home/BRINDLEX.INI" "$work/damaged.ini"
    own_work
}

three_replies_waiting
cp "$home/BRINDLEX.INI" "$work/good.ini"
for damage in "random bytes" "cut short" "10 MB"; do
    damage_ini "$damage"
    fault_start
    fault_told "The file is kept as" || fail "BRINDLEX.INI $damage: no box told it"
    cmp -s "$work/damaged.ini" "$(ls -t "$home"/BRINDLEX.INI.BAD* | head -1)" ||
        fail "BRINDLEX.INI $damage: not kept aside as it was"
    cat "$work/boxes" >>"$work/boxes.all"
    rm "$work/boxes"
    fault_quit
done
mv "$work/boxes.all" "$work/boxes"
cp "$work/good.ini" "$home/BRINDLEX.INI"
fault_restart
fault_report "damaged BRINDLEX.INI, each kept aside"

fault_scenario
if ! fault_mount "$home/BRDXTEMP" 4m; then
    echo "SKIP work directory on a file system of its own: nothing can be mounted here"
    echo "PASS fault_start_open"
    exit 0
fi
fault_session 3
fault_restart
fault_report "work directory a mount point"

mount -o remount,size=16k "$home/BRDXTEMP"
rm -f "$work/boxes"
fault_start
fault_menu_open
fault_keys Enter
fault_pass_boxes "Press <ENTER> to append" Enter
fault_shows "the disk is full" || fail "the full disk was not named"
printf '%s\n' "$shown_screen" | grep -F "the disk is full" | sed 's/[░│]//g; s/^ *//; s/ *$//' >>"$work/boxes"
fault_keys Space
fault_dismiss
fault_quit
fault_unmount_all
fault_restart
fault_report "work directory full while unpacking"
echo "PASS fault_start_open"
