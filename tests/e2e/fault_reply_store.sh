#!/usr/bin/env bash
# Faults while replies are written: the editor killed before it saves one,
# and a disk too full for the reply file when a long reply is stored (the
# program's files may not grow past 32 KB; the editor's may), stored again
# from the box once there is room. After a restart that opens the packet
# again and closes it, every reply the editor saved must be in a file of
# the user's.
#   bash fault_reply_store.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
source "$(dirname "$0")/lib/faults.bash"
fault_begin reply-store "$@"

fault_scenario
fault_start
fault_open
fault_replies 1
fault_editor killed
fault_replies 1
fault_editor normal
fault_replies 1
fault_close
fault_quit
fault_restart
fault_report "editor killed (second of three replies)"

# The long reply meets the full disk; the user makes room (the program's
# limit lifted) and stores it again from the box.
fault_scenario
fault_start 32
fault_open
fault_replies 1
fault_editor big
keys M-m Enter
wait_for "Choose Conference"
keys Enter
wait_for "Welcome, everyone, to the new message base."
keys F6
for _ in $(seq 1 100); do
    screen | grep -qF "Send message as.." && keys Enter
    screen | grep -qF "press Enter to store it again" && break
    sleep 0.1
done
screen | grep -qF "press Enter to store it again" || fail "no box offering to store the reply again"
box_text
"${run_as[@]}" prlimit --pid "$(cat "$work/pid")" --fsize=unlimited
keys Enter
fault_answer
keys Escape
wait_for "Choose Conference"
keys Escape
wait_gone "Choose Conference"
fault_editor normal
fault_replies 1
fault_close
fault_quit
fault_restart
fault_report "disk full when a long reply is stored"
echo "PASS fault_reply_store"
