#!/usr/bin/env bash
# A packet named on the command line: it opens at start as if chosen from
# the packet list, from wherever it lies, and with "At Close" its read marks
# go back into that file, not into the download area.
#   bash packet_argument.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
e2e_begin packet-argument "$@"
sample_home "true" "Read offline with Brindlex" at-close

# start_on_packet ARG TEXT DETAIL WHAT: the program started with ARG, TEXT
# and DETAIL in its status window, then Space back to the menu bar.
start_on_packet() {
    write_run "BRINDLEX_HOME=\"$home\" \"$binary\" $1" "${report_exit[@]}"
    start_session
    wait_for "$2"
    expect_screen "$4" -F "$3"
    keys Space
    wait_gone "Status on Mail Packet"
    expect_row 1 "the menu bar after $4" "File   Mail   Configure"
}

# quit_with_status_0 WHAT: leaves the program and checks how it ended.
quit_with_status_0() {
    quit_brindlex
    wait_for "<- modes"
    expect_screen "exit status after $1" "^status=0"
}

# The same packet outside the download area, named relative to the start.
mkdir "$work/mail"
cp "$packet" "$work/mail/BRINDLE.QWK"
cp "$packet" "$work/original.qwk"

start_on_packet mail/BRINDLE.QWK "This Packet contains 12 messages." "BBS Name : The Brindle Board" "the open"

# Read the first message, so that there is a mark to write back.
open_first_conference "Welcome, everyone, to the new message base."
keys Escape
wait_for "Choose Conference"
keys Escape
wait_gone "Choose Conference"

# File -> Close updates the packet where it came from.
close_packet
cmp -s "$work/mail/BRINDLE.QWK" "$work/original.qwk" && fail "the packet named on the command line was not updated"
unzip -tqq "$work/mail/BRINDLE.QWK" >/dev/null 2>&1 || fail "the updated packet does not unpack"
cmp -s "$packet" "$work/original.qwk" || fail "the download area's copy was changed"
quit_with_status_0 "the open"

echo "PASS packet_argument"
