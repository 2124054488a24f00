#!/usr/bin/env bash
# The reader on the sample packet in a private tmux server: File -> Open,
# Mail -> Qwk Mail, the first messages, the Go To list, back to the menu
# bar, and with "At Close" the read marks packed back into the packet by
# File -> Close.
#   bash reader_sample.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
e2e_begin reader-sample "$@"
sample_home "true" "Read offline with Brindlex" at-close
start_brindlex

open_sample_packet

# Mail -> Qwk Mail, Enter on the first conference.
keys M-m Enter
wait_for "Choose Conference"
wait_for "Main Board"
keys Enter
wait_for "Welcome, everyone, to the new message base."
screen | grep -q "^ Public unread  *Conference:  Main Board" || fail "status and conference on row 1"
screen | grep -q "From : ADA SYSOP" || fail "from field"
screen | grep -q "Subject : Welcome to the board" || fail "subject field"
screen | grep -qF "F1-Help │ F4-Export │ F5-Send │ F6-Reply │ F7-Go To │ ESC-Quit" || fail "button bar"

keys Right
wait_for "Thanks, Ada! Glad to be here."
screen | grep -q "From : BOB SMITH" || fail "the next message's author"
screen | grep -qF "AS> Welcome, everyone" || fail "the quoted line"

# The subject is on the reader screen too: the list shows by its lines.
keys F7
wait_for "*   1 ADA SYSOP"
wait_for "*   2 BOB SMITH"
screen | grep -qF "Re: Welcome to the board" || fail "the subject in the Go To list"
keys Escape
wait_gone "*   1 ADA SYSOP"

keys Escape
wait_for "Choose Conference"
keys Escape
wait_gone "Choose Conference"
screen | head -1 | grep -q "File   Mail   Configure" || fail "back at the menu bar"

# File -> Close packs MESSAGES.DAT back into the packet under "At Close".
close_packet
unzip -p "$packet" MESSAGES.DAT >"$work/messages.dat" || fail "unzip -p MESSAGES.DAT"
python3 - "$work/messages.dat" <<'PY' || fail "read marks in the packet's MESSAGES.DAT"
import sys
data = open(sys.argv[1], 'rb').read()
offset, marks = 128, []
while offset + 128 <= len(data):
    header = data[offset:offset + 128]
    marks.append((chr(header[0]), header[125]))
    offset += 128 * max(1, int(header[116:122].decode().strip() or 1))
if marks[:2] != [('-', 0xEB), ('-', 0xEB)] or any(mark == 0xEB for _, mark in marks[2:]):
    print("marks:", marks, file=sys.stderr)
    sys.exit(1)
PY

quit_brindlex
echo "PASS reader_sample"
