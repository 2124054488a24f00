#!/usr/bin/env bash
# Faults while the reply packet is packed: the terminal closed, the
# program killed. Three replies each; after a restart that opens the packet
# again and closes it, every reply must be in a file of the user's. A
# closed terminal also leaves no zip running and no private directory.
#   bash fault_packing.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
source "$(dirname "$0")/lib/faults.bash"
fault_begin packing "$@"

# The close packs through a zip that waits; the fault comes meanwhile.
close_while_packing() {
    fault_zip slow
    fault_keys M-f Down
    tmx send-keys -t "$session" Enter
    wait_file "$work/packing" "zip never started"
}

fault_scenario
fault_start
fault_open
fault_replies 3
close_while_packing
fault_close_terminal  # the program gets its hangup
fault_wait_exit
# The packing is undone before the program ends: its zip stopped, its
# private directory gone from the reply area.
[ ! -e "/proc/$(cat "$work/zip.pid")" ] || fail "the zip of the cut packing still runs"
leftover=$(find "$home" -name '.brx-reply-*' -print -quit)
[ -z "$leftover" ] || fail "the cut packing left $leftover"
fault_restart
fault_report "terminal closed while packing"

fault_scenario
fault_start
fault_open
fault_replies 3
close_while_packing
kill -KILL "$program_pid"
fault_wait_exit
fault_restart
fault_report "program killed while packing"
echo "PASS fault_packing"
