#!/usr/bin/env bash
# Opening and closing the sample packet in a private tmux server: File ->
# Open lists it, Enter opens it and the status window shows its counts; the
# welcome screen and the status item work while it is open; a reply left in
# the work directory goes into the reply packet at File -> Close, which
# empties the work directory.
#   bash packet_open_close.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
e2e_begin packet-open-close "$@"
sample_home "true" "Read offline with Brindlex" never
start_brindlex

# Qwk Packet Status with no packet open.
keys M-f Down Down Down Down Down Enter
wait_for "No Mail Packet Has Been Opened"
keys Space
wait_gone "No Mail Packet Has Been Opened"

# File -> Open: the pick list names the sample packet; Enter opens it.
keys M-f Enter
wait_for "QWK Files"
wait_for "BRINDLE.QWK"
keys Enter
wait_for "This Packet contains 12 messages."
expect_screen "board name in the status" -F "BBS Name : The Brindle Board"
expect_screen "conference count in the status" -F "You have access to 4 conferences."
expect_screen "personal count in the status" -F "You Have 2 Personal Messages."
expect_screen "packet date and time in the status" -F "Date : 01-31-1995   13:45:10"
keys Space
wait_gone "Status on Mail Packet"
[ -f "$home/BRDXTEMP/CONTROL.DAT" ] || fail "CONTROL.DAT unpacked into the work directory"

# The welcome screen, drawn by the program's own viewer.
keys M-f Down Down Enter
wait_for "Welcome to The Brindle Board!"
keys Space
wait_gone "Welcome to The Brindle Board!"

# The status item again, now with the packet's facts.
keys M-f Down Down Down Down Down Enter
wait_for "This Packet contains 12 messages."
keys Space
wait_gone "Status on Mail Packet"

# A reply as the composer leaves it, then File -> Close.
printf '%-128s' "BRINDLE" >"$home/BRDXTEMP/BRINDLE.MSG"
close_packet
[ -f "$home/reply/BRINDLE.REP" ] || fail "no reply packet"
unzip -Z1 "$home/reply/BRINDLE.REP" | grep -qx "BRINDLE.MSG" || fail "reply packet without BRINDLE.MSG"
expect_row 1 "back at the menu bar" "File   Mail   Configure"

# Closed: the status item says so again.
keys M-f Down Down Down Down Down Enter
wait_for "No Mail Packet Has Been Opened"
keys Space

quit_brindlex
echo "PASS packet_open_close"
