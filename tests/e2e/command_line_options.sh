#!/usr/bin/env bash
# The options of the real program, answered before it takes the screen:
# --help and --version on standard output with status 0, a wrong word as
# one line and the hint on standard error with status 2, a packet that
# cannot be opened as one line with status 2, and in a terminal the message
# stays readable because the screen was never taken.
#   bash command_line_options.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
e2e_begin command-line-options "$@"

# run_case ARGS...: the program's stdout, stderr and status in $work.
run_case() {
    local status=0
    "$binary" "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
    echo "$status" >"$work/status"
}

expect() {  # expect WHAT EXPECTED ACTUAL
    [ "$2" = "$3" ] || { printf 'FAIL: %s\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3" >&2; exit 1; }
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in the build"

run_case --version
expect "--version output" "brindlex $version" "$(cat "$work/out")"
expect "--version stderr" "" "$(cat "$work/err")"
expect "--version status" 0 "$(cat "$work/status")"

run_case --help
head -1 "$work/out" | grep -qx 'Usage: brindlex \[PACKET\]' || fail "--help usage line: $(head -1 "$work/out")"
for option in 'PACKET ' '/T \[ARGUMENT\]' '--help ' '--version '; do
    [ "$(grep -c -- "^ *$option" "$work/out")" = 1 ] || fail "--help lists $option once"
done
expect "--help stderr" "" "$(cat "$work/err")"
expect "--help status" 0 "$(cat "$work/status")"

hint="Try 'brindlex --help' for more information."
while IFS='|' read -r words message; do
    # shellcheck disable=SC2086
    run_case $words
    expect "$words: stderr" "brindlex: $message"$'\n'"$hint" "$(cat "$work/err")"
    expect "$words: stdout" "" "$(cat "$work/out")"
    expect "$words: status" 2 "$(cat "$work/status")"
done <<'CASES'
--bogus|unrecognized option '--bogus'
-x MAIL.QWK|unrecognized option '-x'
--bogus --help|unrecognized option '--bogus'
A.QWK B.QWK|extra operand 'B.QWK'
CASES

# A packet that cannot be opened: one line naming it and the cause, status 2,
# and nothing made (BRINDLEX_HOME, missing, stays missing).
# packet_case PATH CAUSE [RUNNER...]
packet_case() {
    local path=$1 cause=$2 status=0
    shift 2
    BRINDLEX_HOME="$work/new-home" "$@" "$binary" "$path" >"$work/out" 2>"$work/err" </dev/null || status=$?
    expect "$path: stderr" "brindlex: cannot open packet '$path': $cause" "$(cat "$work/err")"
    expect "$path: stdout" "" "$(cat "$work/out")"
    expect "$path: status" 2 "$status"
    [ ! -e "$work/new-home" ] || fail "$path: BRINDLEX_HOME was made"
}
mkdir "$work/mail"
packet_case "$work/mail" "Is a directory"
packet_case "$work/mail/" "Is a directory"
packet_case "$work/mail/GONE.QWK" "No such file or directory"
packet_case "$work/GONE/MAIL.QWK" "No such file or directory"
# root reads every file: the unreadable one is tried as nobody.
touch "$work/locked.qwk"
chmod 000 "$work/locked.qwk"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$work"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
packet_case "$work/locked.qwk" "Permission denied" "${as_user[@]}"

# An answer that cannot be written is a failure, not a success.
status=0
"$binary" --version >/dev/full 2>/dev/null || status=$?
expect "--version to a full disk" 1 "$status"

# In a terminal: the message is on the screen as written, the status 2.
write_run "\"$binary\" --bogus; echo \"status=\$?\""
start_session
wait_for "status=2"
expect_screen "message on the terminal" -xF "brindlex: unrecognized option '--bogus'"
expect_screen "hint on the terminal" -xF "$hint"
echo "PASS command_line_options"
