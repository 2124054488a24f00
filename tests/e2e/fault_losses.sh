#!/usr/bin/env bash
# The ways replies and files were once lost: a work directory named after a
# directory of the user's, the reply area set to the work directory,
# replies recovered after an abnormal end and then a new reply packet
# started, and a reply packet that cannot be unpacked continued with Enter.
# Every reply (or file of the user's) must be found at the end.
#   bash fault_losses.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
source "$(dirname "$0")/lib/faults.bash"
fault_begin losses "$@"

# unzip that cannot unpack a reply packet (as a damaged one), exit status
# 9; it still tests and lists them, so a new one can be written.
unzip_refuses_reply_packets() {
    cat >"$work/bin/unzip" <<'UNZIP'
#!/bin/sh
case " $* " in
*" -d "*.REP" "*) echo "unzip: cannot find or open the archive" >&2; exit 9 ;;
esac
exec /usr/bin/unzip "$@"
UNZIP
    chmod 755 "$work/bin/unzip"
    own_work
}

# 1. The work directory named "down", the user's download area: both
# packets and a text file of the user's stay, after an open (of the packet
# in the area start-up falls back to) and an exit.
fault_scenario
mkdir -p "$home/down"
cp "$packet" "$home/down/BRINDLE.QWK"
cp "$packet" "$home/down/OTHER.QWK"
echo "the user's own notes" >"$home/down/notes.txt"
cp "$packet" "$home/BRINDLE.QWK"
fault_ini_set 1 "$home/down/"
fault_ini_set 5 "down"
fault_start
fault_menu_open
fault_shows "BRINDLE.QWK" || fail "no BRINDLE.QWK in the list"
fault_keys Enter
fault_dismiss
fault_told "already holds files that Brindlex did not put there" || fail "no box refused the work directory"
! fault_shows "QWK Files" || fault_keys Escape
fault_quit
fault_start
fault_quit
found=$(ls "$home/down" | grep -c -x -e BRINDLE.QWK -e OTHER.QWK -e notes.txt || true)
fault_report "work directory is the user's (files)" 3 "$found"

# 2. The reply area is the work directory: two replies.
fault_scenario
fault_ini_set 2 "$home/BRDXTEMP/"
fault_start
fault_open
fault_told "Reply area (the work directory or inside it)" || fail "no box told the reply area was refused"
fault_replies 2
fault_close
fault_quit
fault_restart
fault_report "reply area set to the work directory"

# 3. Replies recovered after the program was killed, then "any other key"
# at the note about the reply packet, and one more reply saved.
fault_scenario
fault_session 2
fault_start
fault_open Enter
fault_replies 2
kill -KILL "$program_pid"
fault_wait_exit
fault_start
fault_open Escape
fault_told "The old reply packet is kept as" || fail "no box told where the old reply packet is"
fault_replies 1
fault_close
fault_quit
fault_restart
fault_report "recovered replies, then a new reply packet"

# 4. Enter on the note when the reply packet cannot be unpacked, then one
# more reply saved.
fault_scenario
fault_session 3
unzip_refuses_reply_packets
fault_start
fault_open Enter
fault_told "The old reply packet is kept as" || fail "no box told where the old reply packet is"
fault_replies 1
fault_close
fault_quit
fault_restart
fault_report "reply packet that cannot be unpacked, Enter"
echo "PASS fault_losses"
