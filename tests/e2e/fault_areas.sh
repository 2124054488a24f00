#!/usr/bin/env bash
# The areas at fault when File -> Close packs three replies: the reply
# area read-only or removed, the download area read-only (the packet's
# update goes there). After a restart with the areas back that opens the
# packet again and closes it, every reply must be in a file of the user's.
#   bash fault_areas.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
source "$(dirname "$0")/lib/faults.bash"
fault_begin areas "$@"

# fault_area_case NAME BREAK MEND [UPDATE]: three replies, BREAK before
# the close, MEND before the restart; UPDATE is the packet's update mode.
fault_area_case() {
    fault_scenario
    brindlex_ini "$home" "sh $work/editor.sh" "Kept through faults" "${4:-never}" >"$home/BRINDLEX.INI"
    own_work
    fault_start
    fault_open
    fault_replies 3
    eval "$2"
    fault_close
    fault_quit
    eval "$3"
    fault_restart
    fault_report "$1"
}

fault_area_case "reply area read-only" 'chmod 555 "$home/reply"' 'chmod 755 "$home/reply"'
fault_area_case "reply area removed" 'rm -rf "$home/reply"' 'mkdir "$home/reply"; own_work'
# The packet is updated at the close, into the download area.
fault_area_case "download area read-only" 'chmod 555 "$home/download"' 'chmod 755 "$home/download"' at-close
echo "PASS fault_areas"
