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
expect_screen "status and conference on row 1" "^ Public unread  *Conference:  Main Board"
expect_screen "from field" "From : ADA SYSOP"
expect_screen "subject field" "Subject : Welcome to the board"
expect_screen "button bar" -F "F1-Help │ F4-Export │ F5-Send │ F6-Reply │ F7-Go To │ ESC-Quit"

keys Right
wait_for "Thanks, Ada! Glad to be here."
expect_screen "the next message's author" "From : BOB SMITH"
expect_screen "the quoted line" -F "AS> Welcome, everyone"

# The subject is on the reader screen too: the list shows by its lines.
keys F7
wait_for "*   1 ADA SYSOP"
wait_for "*   2 BOB SMITH"
expect_screen "the subject in the Go To list" -F "Re: Welcome to the board"
keys Escape
wait_gone "*   1 ADA SYSOP"

keys Escape
wait_for "Choose Conference"
keys Escape
wait_gone "Choose Conference"
expect_row 1 "back at the menu bar" "File   Mail   Configure"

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
