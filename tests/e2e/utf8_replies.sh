#!/usr/bin/env bash
# UTF-8 both ways, in a private tmux server: a board's packet whose whole
# and UTF-8 fields are in HEADERS.DAT alone ("Key: value", no QWKE lines)
# shows them whole; a reply typed with Cyrillic in the UTF-8 editor to its
# UTF-8 message, and a reply to a message with a subject of seventy
# characters, go out in one reply packet. Read as a board's import reads
# it: a section for each reply at the offset of its header, Utf8 in each,
# the first UTF-8 with LF line ends, its fields whole and answering the
# message's Message-ID, the second code page 437 with 0xE3 line ends.
#   bash utf8_replies.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
e2e_begin utf8-replies "$@"

# The editor: keeps what it was given (given-1, given-2 ...) and types
# the contents of $work/typed.
cat >"$work/type.sh" <<'SH'
#!/bin/sh
dir=$(dirname "$0")
count=$(ls "$dir" | grep -c '^given-' || true)
cp "$1" "$dir/given-$((count + 1))"
cat "$dir/typed" >>"$1"
SH
sample_home "sh $work/type.sh" "Sent in UTF-8" never
"$build/mkpacket" --utf8 "$home/download" >/dev/null || fail "mkpacket --utf8"
start_brindlex

keys M-f Enter
wait_for "UTFBBS.QWK"
keys Down Enter
wait_for "This Packet contains"
keys Space
wait_gone "Status on Mail Packet"
keys M-m Enter
wait_for "Choose Conference"
keys Down Enter

# The whole fields, from HEADERS.DAT alone: what code page 437 lacks a '?'.
wait_for "Zoë Åström-Featherstonehaugh"
expect_row 2 "the whole author" -x "   From : ???? Zoë Åström-Featherstonehaugh *"
expect_row 4 "the whole subject, up to the Reference label" \
    "^Subject : Café «??????»: ? ?????????? the sun is out all  Reference :"
expect_row 7 "the text, decoded" -x "?????? ????! Café at noon\. *"

# F6 with Cyrillic typed, "Public Mail"; then the next message.
printf '\320\241\320\277\320\260\321\201\320\270\320\261\320\276, \320\220\320\275\320\275\320\260! Tr\303\250s bien.\n' >"$work/typed"
keys F6
wait_for "Send message as.."
keys Enter
wait_for "Replied"
keys Right
wait_for "Bring seeds."
printf 'See you at the seed swap.\n' >"$work/typed"
reply_and_close

unpack_reply UTFBBS "$work/unpacked"
python3 - "$work" <<'PY' || fail "the reply packet as a board reads it"
import os, re, sys
work = sys.argv[1]
unpacked = os.path.join(work, "unpacked")
assert sorted(os.listdir(unpacked)) == ["HEADERS.DAT", "UTFBBS.MSG"], os.listdir(unpacked)
replies = open(os.path.join(unpacked, "UTFBBS.MSG"), "rb").read()
headers = open(os.path.join(unpacked, "HEADERS.DAT"), "rb").read()

# The board's reading: sections by the offset they name, a key ending at
# the first '=' or ':', blanks trimmed; a reply without Utf8 stops it all.
sections, current = {}, None
for line in re.split(rb"\r?\n", headers):
    line = line.strip(b" \t\r")
    if line.startswith(b"[") and line.endswith(b"]"):
        current = sections.setdefault(int(line[1:-1], 16), {})
    elif current is not None and re.search(rb"[=:]", line):
        key, value = re.split(rb"[=:]", line, maxsplit=1)
        current.setdefault(key.strip().lower(), value.strip())
read = []
at = 128
while at + 128 <= len(replies):
    header = replies[at:at + 128]
    blocks = int(header[116:122])
    section = sections[at]
    assert b"utf8" in section, "no Utf8 for the reply at %d" % at
    utf8 = section[b"utf8"].lower() == b"true"
    lines = replies[at + 128:at + 128 * blocks].rstrip(b" ").split(b"\n" if utf8 else b"\xe3")
    if lines and lines[-1] == b"":
        lines.pop()  # the end of the last line
    read.append({"header": header, "utf8": utf8, "section": section, "lines": lines})
    at += 128 * blocks
assert len(read) == 2 and len(sections) == 2, (len(read), sections.keys())

author = "Анна Zoë Åström-Featherstonehaugh"
subject = "Café «Погода»: в Петербурге the sun is out all week"
cyrillic = read[0]
assert cyrillic["utf8"], cyrillic["section"]
assert cyrillic["section"][b"to"] == author.encode(), cyrillic["section"]
assert cyrillic["section"][b"subject"] == subject.encode(), cyrillic["section"]
assert cyrillic["section"][b"in-reply-to"] == b"<1@utfbbs>", cyrillic["section"]
# Its header: the code page 437 form of the first 25 characters.
lossy = "".join(c if c.encode("cp437", "replace") != b"?" else "?" for c in author)
assert cyrillic["header"][21:46] == lossy.encode("cp437")[:25], cyrillic["header"][21:46]
lines = [line.decode("utf-8") for line in cyrillic["lines"]]
assert "Спасибо, Анна! Très bien." in lines, lines
assert "АÅ> Привет всем! Café at noon." in lines, lines  # the quote keeps the characters
assert lines[-1] == " * Brindlex #1.6 * Sent in UTF-8", lines[-1]

plain = read[1]
long_subject = b"Re: the garden club's spring meeting, the seed swap and the plant sale"
assert not plain["utf8"], plain["section"]
assert plain["section"][b"to"] == b"Sam Sysop", plain["section"]
assert plain["section"][b"subject"] == long_subject, plain["section"]
assert b"in-reply-to" not in plain["section"], plain["section"]
assert plain["header"][71:96] == long_subject[:25], plain["header"][71:96]
assert b"See you at the seed swap." in plain["lines"], plain["lines"]
assert plain["lines"][-1] == b" * Brindlex #1.6 * Sent in UTF-8", plain["lines"][-1]

# The editor was given the UTF-8 message's quote in its own characters.
given = open(os.path.join(work, "given-1"), "rb").read().decode("utf-8")
assert "АÅ> Привет всем! Café at noon." in given, given
PY

quit_brindlex
echo "PASS utf8_replies"
