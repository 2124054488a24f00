#!/usr/bin/env bash
# zip at fault when File -> Close packs three replies: missing, failing,
# writing a broken archive, writing into a full reply area. After a restart
# with the real zip that opens the packet again and closes it, every reply
# must be in a file of the user's.
#   bash fault_zip.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
source "$(dirname "$0")/lib/faults.bash"
fault_begin zip "$@"

for mode in missing failing broken full; do
    fault_scenario
    fault_zip "$mode"
    fault_session 3
    fault_restart
    case $mode in
        full) fault_report "reply area full (zip cannot write)" ;;
        broken) fault_report "zip writes a broken archive" ;;
        *) fault_report "zip $mode" ;;
    esac
done
echo "PASS fault_zip"
