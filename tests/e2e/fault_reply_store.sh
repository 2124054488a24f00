#!/usr/bin/env bash
# Faults while replies are written: the editor killed before it saves one;
# a disk too full for the reply file (the program's files may not grow past
# 32 KB; the editor's may) when a long reply is stored, which is stored
# again from the box once there is room, or left unsent and then followed
# by another reply; a real disk (a small file system of its own holding the
# work directory and the save area) with room for the reply's text but not
# for storing it, the reply left unsent. After a restart that opens the
# packet again and closes it, every reply the editor saved must be in a
# file of the user's.
#   bash fault_reply_store.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
source "$(dirname "$0")/lib/faults.bash"
fault_begin reply-store "$@"

# full_disk_reply LINES: one reply that long, up to the box that offers to
# store it again (its text kept in the log).
full_disk_reply() {
    fault_editor long "$1"
    fault_to_first_message
    fault_keys F6
    fault_answer
    fault_shows "press Enter to store it again" || fail "no box offering to store the reply again"
    box_text
}

# answer_box KEY: KEY on that box (Enter stores again, Esc leaves it
# unsent), the questions after it, and back out of the message and the
# conference list.
answer_box() {
    fault_keys "$1"
    fault_answer
    fault_keys Escape Escape
}

# finish SCENARIO: one more short reply, the packet closed, the program
# left and restarted, and the count reported.
finish() {
    fault_editor normal
    fault_replies 1
    fault_close
    fault_quit
    fault_restart
    fault_report "$1"
}

# The editor killed before it saves the second of three replies.
fault_scenario
fault_start
fault_open
fault_replies 1
fault_editor killed
fault_replies 1
finish "editor killed (second of three replies)"

# A 118 KB reply meets the full disk; the user makes room (the program's
# limit lifted) and stores it again from the box.
fault_scenario
fault_start 32
fault_open
fault_replies 1
full_disk_reply 1600
"${run_as[@]}" prlimit --pid "$program_pid" --fsize=unlimited
answer_box Enter
finish "size limit, a long reply stored again"

# Two replies of 19 KB: the second does not fit beside the first, is left
# unsent with Esc, and a short reply follows (where its MESSAGE.XXX once
# took the unsent text's place).
fault_scenario
fault_start 32
fault_open
fault_editor long 250
fault_replies 1
full_disk_reply 250
answer_box Escape
finish "size limit, a long reply left unsent"

# The disk with the work directory and the save area filled up to 28 KB
# while the packet is open: a 19 KB reply fits as the editor saves it, but
# neither its text blocks nor a copy in the save area do. Left unsent, it
# must still be there once room is made and the packet closed.
fault_scenario
if ! fault_mount "$home/disk" 2m; then
    echo "SKIP a real full disk: nothing can be mounted here"
    echo "PASS fault_reply_store"
    exit 0
fi
mkdir "$home/disk/save"
fault_ini_set 3 "$home/disk/save/"
fault_ini_set 4 "$home/disk/"
fault_start
fault_open
fault_replies 1
room=$(df --output=avail -B1 "$home/disk" | tail -1)
head -c $((room - 28 * 1024)) /dev/zero >"$home/disk/filler"
full_disk_reply 250
fault_told "Its text is kept, until it is stored, as" || fail "the unsent reply's text was not kept"
answer_box Escape
rm "$home/disk/filler"
finish "disk full, a long reply left unsent"
echo "PASS fault_reply_store"
