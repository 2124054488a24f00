#!/usr/bin/env bash
# The manual page as man and groff read it: no warnings from either, the
# sections a reader looks for, and every option that --help lists.
#   bash man_page.sh <brindlex.1> <brindlex binary>
set -euo pipefail
page=$1
binary=$2
errors=$(mktemp /tmp/brx-man.XXXXXX)
trap 'rm -f "$errors"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A stray control byte (a form feed for "\f") passes groff but garbles the text.
! LC_ALL=C grep -nP '[\x00-\x08\x0b-\x1f\x7f]' "$page" || fail "control bytes in the page"
groff -ww -man -Tutf8 -z "$page" 2>"$errors" || fail "groff failed"
[ ! -s "$errors" ] || fail "groff warns: $(cat "$errors")"

shown=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings=all -l -P cat "$page" 2>"$errors") || fail "man -l failed"
[ ! -s "$errors" ] || fail "man warns: $(cat "$errors")"

for section in NAME SYNOPSIS DESCRIPTION OPTIONS "MENU KEYS" "READER KEYS" FILES ENVIRONMENT ARCHIVERS \
    "EXIT STATUS" "SEE ALSO"; do
    grep -qx "$section" <<<"$shown" || fail "no section $section"
done

# The options of --help, each in the page's option list.
options=$(sed -n '/^OPTIONS$/,/^[A-Z]/p' <<<"$shown")
while read -r option; do
    grep -qE "^ {7}$option( |$)" <<<"$options" || fail "--help lists $option, the page does not"
done < <("$binary" --help | grep -oE '^ +(/T|--[a-z]+|[A-Z]+)( |$)' | tr -d ' ' | sed 's/^PACKET$/packet/')
echo "PASS man_page"
