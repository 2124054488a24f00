#!/usr/bin/env bash
# The stored replies through Alt-R in a private tmux server: three replies,
# to the first message, then twice to the second, the second deleted and the first edited in
# the "Replies" list, then a reply whose tag line is picked from TAGLINES.
# The reply packet written at close must hold the first (with its new
# text), the third and the new one ending with the picked tag line.
#   bash stored_replies.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
e2e_begin stored-replies "$@"
editor=$(realpath "$(dirname "$0")/../composer/editors/append.sh")
sample_home "sh $editor" "" never
start_brindlex

open_sample_packet

open_first_conference "Welcome, everyone, to the new message base."

reply() {
    keys F6
    wait_for "Send message as.."
    keys Enter
    wait_gone "Send message as.."
}
reply
keys Right
wait_for "Number : 2"
reply
reply

keys M-r
wait_for " Replies "
[ "$(screen | grep -c '│ Main Board ')" -eq 3 ] || fail "three lines in the list: $(screen)"
keys Down Delete
wait_for "Delete This Reply"
keys Enter
wait_gone "Delete This Reply"
wait_for " Replies "
[ "$(screen | grep -c '│ Main Board ')" -eq 2 ] || fail "two lines after the delete: $(screen)"
keys Up e
wait_for " Replies "
# Enter shows the edited reply as the board gets it.
keys Enter
wait_for "ESC-Back to Replies"
[ "$(screen | grep -c 'Written by the test editor.')" -eq 2 ] || fail "the edited text shown: $(screen)"
keys Escape
wait_for " Replies "
keys Escape
wait_gone " Replies "

printf 'Picked from the list\n' >"$home/TAGLINES"
keys F6
wait_for "Send message as.."
keys Enter
wait_for "Picked from the list"
keys Enter
wait_gone "Picked from the list"

keys Escape
wait_for "Choose Conference"
keys Escape
wait_gone "Choose Conference"
close_and_unpack_reply
python3 - "$work/unpacked/BRINDLE.MSG" <<'PY' || fail "the replies in BRINDLE.MSG"
import sys
data = open(sys.argv[1], 'rb').read()
assert data[:128] == b"BRINDLE".ljust(128), "the bbsId block"
records, at = [], 128
while at < len(data):
    header = data[at:at + 128]
    blocks = int(header[116:122].decode().strip())
    records.append((header, data[at + 128:at + 128 * blocks].rstrip(b" ")))
    at += 128 * blocks
assert at == len(data), "whole records"
assert len(records) == 3, len(records)
refs = [header[108:116].strip() for header, _ in records]
assert refs[0] != refs[1] and refs[1] == refs[2], refs
written = b"Written by the test editor.\xe3"
assert records[0][1].count(written) == 2, records[0][1]
assert records[1][1].count(written) == 1, records[1][1]
assert records[2][1].endswith(b"\xe3 * Brindlex #1.6 * Picked from the list\xe3"), records[2][1][-60:]
PY

quit_brindlex
echo "PASS stored_replies"
