#!/usr/bin/env bash
# A reply on the sample packet in a private tmux server: F6 on the first
# message with a test editor script, "Public Mail", then File -> Close. The
# reply packet must unpack (with the real archiver) to a reply file whose
# record answers that message with the script's text and the tag line, and
# the answered message must carry the replied mark.
#   bash compose_reply.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
e2e_begin compose-reply "$@"
editor=$(realpath "$(dirname "$0")/../composer/editors/append.sh")
sample_home "sh $editor" "Answered offline" at-close
start_brindlex

open_sample_packet

open_first_conference "Welcome, everyone, to the new message base."

# F6: the quote, the editor script, then the question.
keys F6
wait_for "Send message as.."
expect_screen "Public Mail offered" -F "Public Mail"
keys Enter
wait_gone "Send message as.."
wait_for "Replied"
expect_row 1 "Replied on row 1" "Replied"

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
close_and_unpack_reply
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

quit_brindlex
echo "PASS compose_reply"
