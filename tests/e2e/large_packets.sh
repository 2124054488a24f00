#!/usr/bin/env bash
# Packets past the old fixed sizes, in a private tmux server: a conference
# of 1,200 messages reads to its last one, a message of 600 lines pages to
# its last line, and a packet of 700 conferences lists every one of them.
#   bash large_packets.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
e2e_begin large-packets "$@"
sample_home "true" "Read offline with Brindlex" never
rm -f "$home/download/BRINDLE.QWK"
"$build/mkpacket" --big 1200 1 3 "$home/download/CONF1200.QWK" >/dev/null || fail "mkpacket 1200 messages"
"$build/mkpacket" --big 700 700 1 "$home/download/CONF700.QWK" >/dev/null || fail "mkpacket 700 conferences"
"$build/mkpacket" --big 1 1 600 "$home/download/LINES600.QWK" >/dev/null || fail "mkpacket 600 lines"
start_brindlex

# open_listed DOWNS COUNT: File -> Open, the packet DOWNS rows down the
# list, its status waited for, then Space back to the menu bar.
open_listed() {
    keys M-f Enter
    wait_for "CONF1200.QWK"
    for ((i = 0; i < $1; i++)); do keys Down; done
    keys Enter
    wait_for "This Packet contains $2 messages."
    keys Space
    wait_gone "Status on Mail Packet"
}

open_listed 0 1200
keys M-m Enter
wait_for "Choose Conference"
expect_screen "the count whole, marked large" -F "Conference 1          1  1200 *"
keys Enter
wait_for "Of : 1200"
keys End
wait_for "This is line 1 of"
expect_screen "the last message" -F "Number : 1200 Of : 1200"
keys Escape
wait_for "Choose Conference"
keys Escape
wait_gone "Choose Conference"

open_listed 1 700
keys M-m Enter
wait_for "Choose Conference"
keys End
wait_for "Conference 700"
expect_screen "the last of 700 conferences" -F "Conference 700       700     1"
keys Enter
wait_for "Of : 1"
keys Escape
wait_for "Choose Conference"
keys Escape
wait_gone "Choose Conference"

open_listed 2 1
keys M-m Enter
wait_for "Choose Conference"
keys Enter
wait_for "This is line 1 of"
tmx send-keys -t "$session" -N 40 Down
wait_for "This is line 600 of"
keys Escape
wait_for "Choose Conference"
keys Escape
wait_gone "Choose Conference"

quit_brindlex
echo "PASS large_packets"
