#!/usr/bin/env bash
# A packet as today's boards write it, in a private tmux server: it opens
# with every conference and message (four-digit index names, one conference
# without an index file, numbers up to 40000); the UTF-8 message with a
# subject of sixty characters in HEADERS.DAT shows its whole
# author and its subject as far as the row has room, and its text decoded
# without the board lines; F6 on it writes a reply packet whose HEADERS.DAT
# holds the whole subject in code page 437 and the answered Message-ID;
# continuing that reply packet
# keeps it. Then the classic sample packet: its reply packet holds the reply
# file alone, as before.
#   bash modern_packet.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
e2e_begin modern-packet "$@"
editor=$(realpath "$(dirname "$0")/../composer/editors/append.sh")
sample_home "sh $editor" "Answered offline" never
"$build/mkpacket" --modern "$home/download" >/dev/null || fail "mkpacket --modern"
start_brindlex

# open_packet DOWNS [CONTINUE]: File -> Open, the packet DOWNS rows below
# the first, Enter on the reply packet note when CONTINUE, the status.
open_packet() {
    keys M-f Enter
    wait_for "DOVEPT.QWK"
    for _ in $(seq 1 "$1"); do keys Down; done
    keys Enter
    if [ -n "${2:-}" ]; then
        wait_for "NOTE: A message packet has been found in"
        keys Enter
    fi
    wait_for "This Packet contains"
    keys Space
    wait_gone "Status on Mail Packet"
}

open_packet 1
keys M-m Enter
wait_for "Choose Conference"
wait_for "Local Sysops"
screen >"$work/conferences.txt"
python3 - "$work/conferences.txt" <<'PY' || fail "every conference with its messages"
import re, sys
rows = re.findall(r"│ (\S.*?) +(\d+) +(\d+) +[↑↕ ]", open(sys.argv[1], encoding="utf-8").read())
expected = [("Main", "0", "2"), ("General", "1", "4"), ("Programming", "2", "3"), ("Quiet Room", "7", "0"),
            ("DOVE-Net", "1000", "3"), ("Retro", "4321", "2"), ("Local Sysops", "40000", "2")]
assert rows[:7] == expected, rows
assert sum(int(count) for _, _, count in rows[:7]) == 16
PY
# The conference without an index file: its messages come from MESSAGES.DAT.
keys Down Down Down Down Enter
wait_for "Message 3 in conference 1000."
expect_screen "three messages in DOVE-Net" "Number : 1    Of : 3"
keys Escape
wait_for "Choose Conference"
keys Up Up Up Up Enter
wait_for "Zoë Åström-Featherstonehaugh"
expect_row 2 "the whole author on row 2" -x "   From : Zoë Åström-Featherstonehaugh *"
expect_row 4 "the subject as far as the Reference label" "^Subject : Crème brûlée à la carte: the café's menu for th Reference :"
expect_row 7 "the text, decoded" -x "Größe, naïve señor: ½ price on crème brûlée until Friday\. *"
screen | grep -qF "@MSGID" && fail "a board line shown as text"
reply_and_close

unpack_reply DOVEPT "$work/modern"
python3 - "$work/modern" <<'PY' || fail "the reply packet of the UTF-8 message"
import os, sys
names = sorted(os.listdir(sys.argv[1]))
assert names == ["DOVEPT.MSG", "HEADERS.DAT"], names
subject = "Crème brûlée à la carte: the café's menu for the Ærö regatta".encode("cp437")
author = "Zoë Åström-Featherstonehaugh".encode("cp437")
headers = open(os.path.join(sys.argv[1], "HEADERS.DAT"), "rb").read()
assert headers == (b"[80]\r\nUtf8=false\r\nTo=" + author + b"\r\nSubject=" + subject +
                   b"\r\nIn-Reply-To=<2@dovept>\r\n"), headers
header = open(os.path.join(sys.argv[1], "DOVEPT.MSG"), "rb").read()[128:256]
assert header[21:46] == author[:25], header[21:46]
assert header[71:96] == subject[:25], header[71:96]
PY

# Continuing the reply packet keeps the whole fields of the reply in it,
# and the next reply gets its own section.
open_packet 1 continue
open_first_conference "Zoë Åström-Featherstonehaugh"
keys Right
wait_for "Topic 9"
reply_and_close
unpack_reply DOVEPT "$work/continued"
python3 - "$work/continued" <<'PY' || fail "the continued reply packet"
import os, sys
headers = open(os.path.join(sys.argv[1], "HEADERS.DAT"), "rb").read()
replies = open(os.path.join(sys.argv[1], "DOVEPT.MSG"), "rb").read()
offsets, at = [], 128
while at + 128 <= len(replies):
    offsets.append(b"[%x]" % at)
    at += 128 * int(replies[at + 116:at + 122])
sections = [line for line in headers.split(b"\r\n") if line.startswith(b"[")]
assert len(offsets) == 2 and sections == offsets, (sections, offsets)
assert b"\r\nSubject=Topic 9\r\n" in headers, headers
assert "the café's menu for the Ærö regatta".encode("cp437") in headers, headers
PY

# The classic sample packet: a reply packet of the reply file alone.
open_packet 0
open_first_conference "Welcome, everyone, to the new message base."
reply_and_close
unpack_reply BRINDLE "$work/classic"
python3 - "$work/classic" <<'PY' || fail "the classic reply packet"
import os, sys
names = os.listdir(sys.argv[1])
assert names == ["BRINDLE.MSG"], names
header = open(os.path.join(sys.argv[1], "BRINDLE.MSG"), "rb").read()[128:256]
assert header[21:46] == b"ADA SYSOP".ljust(25), header[21:46]
assert header[71:96] == b"Welcome to the board".ljust(25), header[71:96]
PY

quit_brindlex
echo "PASS modern_packet"
