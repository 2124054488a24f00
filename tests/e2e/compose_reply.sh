#!/usr/bin/env bash
# A reply on the sample packet in a private tmux server: F6 on the first
# message with a test editor script, "Public Mail", then File -> Close. The
# reply packet must unpack (with the real archiver) to a reply file whose
# record answers that message with the script's text and the tag line, and
# the answered message must carry the replied mark.
#   bash compose_reply.sh <brindlex binary> <build dir>
set -euo pipefail
binary=$(realpath "$1")
build=$(realpath "${2:-$(dirname "$binary")}")
editor=$(realpath "$(dirname "$0")/../composer/editors/append.sh")
socket="brx-compose-reply-$$"
work=$(mktemp -d /tmp/brx-e2e-compose.XXXXXX)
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
    record "sh $editor"
    record ""
    record ""
    record "Answered offline"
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

keys M-f Enter
wait_for "BRINDLE.QWK"
keys Enter
wait_for "This Packet contains"
keys Space
wait_gone "Status on Mail Packet"

keys M-m Enter
wait_for "Choose Conference"
keys Enter
wait_for "Welcome, everyone, to the new message base."

# F6: the quote, the editor script, then the question.
keys F6
wait_for "Send message as.."
screen | grep -qF "Public Mail" || fail "Public Mail offered"
keys Enter
wait_gone "Send message as.."
wait_for "Replied"
screen | head -1 | grep -q "Replied" || fail "Replied on row 1"

# The mark in the work copy, before the close: the first message's header
# is block 2, its reply mark byte 126.
python3 - "$home/BRDXTEMP" <<'PY' || fail "replied mark in the work copy of MESSAGES.DAT"
import os, sys
name = next(n for n in os.listdir(sys.argv[1]) if n.upper() == "MESSAGES.DAT")
data = open(os.path.join(sys.argv[1], name), 'rb').read()
sys.exit(0 if data[128 + 126] == ord('^') else 1)
PY

keys Escape
wait_for "Choose Conference"
keys Escape
wait_gone "Choose Conference"
keys M-f Down Enter
for _ in $(seq 1 50); do
    [ -f "$home/reply/BRINDLE.REP" ] && break
    sleep 0.2
done
[ -f "$home/reply/BRINDLE.REP" ] || fail "no reply packet"
sleep 1

mkdir "$work/unpacked"
unzip -qq -d "$work/unpacked" "$home/reply/BRINDLE.REP" || fail "unzip BRINDLE.REP"
python3 - "$work/unpacked/BRINDLE.MSG" <<'PY' || fail "the reply record in BRINDLE.MSG"
import sys
data = open(sys.argv[1], 'rb').read()
assert data[:128] == b"BRINDLE".ljust(128), "the bbsId block"
header = data[128:256]
blocks = int(header[116:122].decode().strip())
assert len(data) == 128 + 128 * blocks, "one record"
assert header[108:116] == b"101     ", header[108:116]
assert header[1:8] == b"0      ", header[1:8]
assert header[21:46] == b"ADA SYSOP".ljust(25), header[21:46]
assert header[46:71] == b"JOHN DOE".ljust(25), header[46:71]
text = data[256:].rstrip(b" ")
tag = b"\xe3 * Brindlex #1.6 * Answered offline\xe3"
assert text.endswith(b"Written by the test editor.\xe3" + tag), text[-90:]
assert text.startswith(b" ADA SYSOP said to ALL on "), text[:40]
PY

# "At Close" packed the marked MESSAGES.DAT back into the packet.
unzip -p "$packet" MESSAGES.DAT >"$work/messages.dat" || fail "unzip -p MESSAGES.DAT"
python3 - "$work/messages.dat" <<'PY' || fail "replied mark in the packet's MESSAGES.DAT"
import sys
data = open(sys.argv[1], 'rb').read()
sys.exit(0 if data[128 + 126] == ord('^') else 1)
PY

keys Escape
wait_for "Press <ENTER> to Quit"
keys Enter
echo "PASS compose_reply"
