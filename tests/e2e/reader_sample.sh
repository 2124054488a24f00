#!/usr/bin/env bash
# The reader on the sample packet in a private tmux server: File -> Open,
# Mail -> Qwk Mail, the first messages, the Go To list, back to the menu
# bar, and with "At Close" the read marks packed back into the packet by
# File -> Close.
#   bash reader_sample.sh <brindlex binary> <build dir>
set -euo pipefail
binary=$(realpath "$1")
build=$(realpath "${2:-$(dirname "$binary")}")
socket="brx-reader-sample-$$"
work=$(mktemp -d /tmp/brx-e2e-reader.XXXXXX)
home="$work/home"
mkdir -p "$home/download" "$home/reply" "$home/save"

cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

screen() { tmux -L "$socket" capture-pane -p -t brx; }

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    screen >&2 || true
    exit 1
}

wait_for() {
    for _ in $(seq 1 100); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "never saw: $1"
}

wait_gone() {
    for _ in $(seq 1 100); do
        screen | grep -qF -- "$1" || return 0
        sleep 0.1
    done
    fail "still see: $1"
}

keys() {
    for key in "$@"; do
        tmux -L "$socket" send-keys -t brx "$key"
        sleep 0.25
    done
}

# One 80-byte record of BRINDLEX.INI.
record() {
    printf '%s' "$1"
    head -c $((80 - ${#1})) /dev/zero
}

{
    record "1.6"
    record "$home/download/"
    record "$home/reply/"
    record "$home/save/"
    record "$home/"
    record "BRDXTEMP"
    record "QWK"
    record "true"
    record ""
    record ""
    record "Read offline with Brindlex"
    # zip, Initials quotes, colour, no formatting, 68, 58, update At Close,
    # auto update count 0, your conferences; then 7 zero bytes
    printf '\001\000\001\000\104\072\001\000\000'
    head -c 7 /dev/zero
} >"$home/BRINDLEX.INI"

"$build/mkpacket" --sample "$home/download" >/dev/null || fail "mkpacket --sample"
packet="$home/download/BRINDLE.QWK"
[ -f "$packet" ] || fail "no sample packet"

cat >"$work/run" <<RUN
#!/bin/sh
cd "$work"
BRINDLEX_HOME="$home" "$binary"
sleep 60
RUN
chmod +x "$work/run"

tmux -L "$socket" -f /dev/null new-session -d -s brx -x 80 -y 25 -e LC_ALL=C.UTF-8 -e TERM=xterm-256color "$work/run"
wait_for "    Brindlex     "

# File -> Open, the packet, a key for the status window.
keys M-f Enter
wait_for "BRINDLE.QWK"
keys Enter
wait_for "This Packet contains"
keys Space
wait_gone "Status on Mail Packet"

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

keys F7
wait_for "Re: Welcome to the board"
screen | grep -q "\*   1 ADA SYSOP" || fail "Go To line with its read mark"
screen | grep -q "\*   2 BOB SMITH" || fail "the second Go To line"
keys Escape
wait_gone "*   1 ADA SYSOP"

keys Escape
wait_for "Choose Conference"
keys Escape
wait_gone "Choose Conference"
screen | head -1 | grep -q "File   Mail   Configure" || fail "back at the menu bar"

# File -> Close packs MESSAGES.DAT back into the packet under "At Close".
keys M-f Down Enter
cat >"$work/marks.py" <<'PY'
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
marked=no
for _ in $(seq 1 100); do
    if unzip -p "$packet" MESSAGES.DAT >"$work/messages.dat" 2>/dev/null &&
        python3 "$work/marks.py" "$work/messages.dat" 2>/dev/null; then
        marked=yes
        break
    fi
    sleep 0.1
done
[ "$marked" = yes ] || { python3 "$work/marks.py" "$work/messages.dat" || true; fail "read marks in the packet's MESSAGES.DAT"; }

keys Escape
wait_for "Press <ENTER> to Quit"
keys Enter
echo "PASS reader_sample"
