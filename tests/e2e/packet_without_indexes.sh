#!/usr/bin/env bash
# A packet without a single index file, in a private tmux server: the
# status waits for MESSAGES.DAT and counts every message from its headers,
# the conference list holds every conference with mail (the settings keep
# the user's conferences only, so the Quiet Room without mail is left out)
# with its count, and a conference's messages are read in the board's order.
#   bash packet_without_indexes.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
e2e_begin packet-without-indexes "$@"
sample_home "true" "Answered offline" never
rm -f "$home/download/BRINDLE.QWK"
"$build/mkpacket" --without-indexes "$home/download" >/dev/null || fail "mkpacket --without-indexes"
start_brindlex

keys M-f Enter
wait_for "NOINDEX.QWK"
keys Enter
wait_for "This Packet contains 16 messages."
expect_screen "six conferences in the status" "You have access to 6 conferences."
expect_screen "the personal index still counts" "You Have 1 Personal Message."
keys Space
wait_gone "Status on Mail Packet"

keys M-m Enter
wait_for "Local Sysops"
screen >"$work/conferences.txt"
python3 - "$work/conferences.txt" <<'PY' || fail "every conference with its messages"
import re, sys
rows = re.findall(r"│ (\S.*?) +(\d+) +(\d+) +[↑↕ ]", open(sys.argv[1], encoding="utf-8").read())
expected = [("Main", "0", "2"), ("General", "1", "4"), ("Programming", "2", "3"), ("DOVE-Net", "1000", "3"),
            ("Retro", "4321", "2"), ("Local Sysops", "40000", "2")]
assert rows[:6] == expected, rows
PY
# General: messages 1, 4, 11 and 15 of the packet, in that order.
keys Down Enter
wait_for "Message 1 in conference 1."
expect_screen "four messages in General" "Number : 1    Of : 4"
keys Right
wait_for "Message 4 in conference 1."
keys Escape
wait_for "Choose Conference"
keys Escape
wait_gone "Choose Conference"

quit_brindlex
echo "PASS packet_without_indexes"
