#!/usr/bin/env bash
# A new message on the sample packet in a private tmux server: Mail ->
# Send Message, the conference, the "Send Message" dialog with a recipient
# typed in lower case, a test editor script, "Private Mail", then File ->
# Close. The reply packet must unpack (with the real archiver) to a reply
# file holding that message.
#   bash compose_new.sh <brindlex binary> <build dir>
set -euo pipefail
binary=$(realpath "$1")
build=$(realpath "${2:-$(dirname "$binary")}")
editor=$(realpath "$(dirname "$0")/../composer/editors/append.sh")
socket="brx-compose-new-$$"
work=$(mktemp -d /tmp/brx-e2e-compose-new.XXXXXX)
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

# Mail -> Send Message; the second conference.
keys M-m Down Down Enter
wait_for "Choose Conference"
keys Down Enter
wait_for "Send Message"
screen | grep -qF "Conference :  General Chat" || fail "the conference in the dialog"
screen | grep -qF "From :  JOHN DOE" || fail "the user in the dialog"
keys "bob smith"
wait_for "BOB SMITH"
keys Enter "Swap meet" Enter
wait_for "Send message as.."
keys Down Enter
wait_gone "Send message as.."
screen | head -1 | grep -q "File   Mail   Configure" || fail "back at the menu bar"

keys M-f Down Enter
for _ in $(seq 1 50); do
    [ -f "$home/reply/BRINDLE.REP" ] && break
    sleep 0.2
done
[ -f "$home/reply/BRINDLE.REP" ] || fail "no reply packet"
sleep 1

mkdir "$work/unpacked"
unzip -qq -d "$work/unpacked" "$home/reply/BRINDLE.REP" || fail "unzip BRINDLE.REP"
python3 - "$work/unpacked/BRINDLE.MSG" <<'PY' || fail "the message in BRINDLE.MSG"
import sys
data = open(sys.argv[1], 'rb').read()
assert data[:128] == b"BRINDLE".ljust(128), "the bbsId block"
header = data[128:256]
assert header[0:1] == b"*", header[0:1]
assert header[1:8] == b"1      ", header[1:8]
assert header[21:46] == b"BOB SMITH".ljust(25), header[21:46]
assert header[71:96] == b"Swap meet".ljust(25), header[71:96]
assert header[108:116] == b" " * 8, header[108:116]
assert header[123:125] == b"\x01\x00", header[123:125]
text = data[256:].rstrip(b" ")
assert text == b"Written by the test editor.\xe3\xe3 * Brindlex #1.6 * Answered offline\xe3", text
PY

keys Escape
wait_for "Press <ENTER> to Quit"
keys Enter
echo "PASS compose_new"
