# Shared by the fault scripts (tests/e2e/fault_*.sh): a home with the
# sample packet and the counting editor, wrappers that make zip slow,
# failing, broken or missing, the program run as a user the file modes
# hold for (root passes them all), and the count of replies written
# against replies found. Sourced after lib/e2e.bash.
#   fault_begin NAME "$@"; ...; fault_report SCENARIO

# fault_begin NAME BINARY [BUILD_DIR]: the e2e run, the editor copy in
# $work; who runs the program (an ordinary user when this is root).
fault_begin() {
    e2e_begin "fault-$1" "$2" "${3:-}"
    cp "$(dirname "${BASH_SOURCE[0]}")/fault_editor.sh" "$work/editor.sh"
    chmod 755 "$work"
    run_as=()
    [ "$(id -u)" -ne 0 ] || run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
}

# Ends this run's tmux server (the terminal closes) and waits until its
# socket has gone, so that the next server does not meet the old one.
fault_close_terminal() {
    tmx kill-server 2>/dev/null || true
    local socketFile="${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
    for _ in $(seq 1 50); do
        [ -e "$socketFile" ] || return 0
        sleep 0.1
    done
}

# fault_scenario: a fresh sample home (update never), the real zip, the
# editor saving normally, no replies counted yet.
fault_scenario() {
    fault_close_terminal
    rm -rf "$home" "$work/written" "$work/boxes" "$work/status"
    mkdir -p "$home"
    sample_home "sh $work/editor.sh" "Kept through faults" never
    fault_editor normal
    fault_zip real
    own_work
}

# The run's files belong to the user the program runs as.
own_work() { [ "$(id -u)" -ne 0 ] || chown -R 65534:65534 "$work"; }

# fault_zip MODE: zip as the next runs of the program find it.
#   slow     tells it began ($work/packing), waits 3 s, then packs
#   failing  says it is out of memory and exits 4, writing nothing
#   full     packs into a file system with no room (writes fail, EFBIG)
#   broken   packs, then cuts the archive short, and exits 0
#   missing  no zip on the PATH at all
#   real     the real one
fault_zip() {
    rm -rf "$work/bin"
    mkdir -p "$work/bin"
    local path
    if [ "$1" = missing ]; then
        for path in /usr/local/bin/* /usr/bin/* /bin/*; do
            [ "${path##*/}" = zip ] || [ -e "$work/bin/${path##*/}" ] || ln -s "$path" "$work/bin/"
        done
    elif [ "$1" != real ]; then
        {
            echo '#!/bin/sh'
            echo "mode=$1"
            cat <<'ZIP'
archive=""
for arg in "$@"; do
    case $arg in -*) ;; *) [ -z "$archive" ] && archive=$arg ;; esac
done
case $mode in
slow) : >"$(dirname "$0")/../packing"; sleep 3; exec /usr/bin/zip "$@" ;;
failing) echo "zip error: Out of memory (allocating temp filename)" >&2; exit 4 ;;
full) trap '' XFSZ; ulimit -f 0; exec /usr/bin/zip "$@" ;;
broken) /usr/bin/zip "$@" || exit $?
        [ -f "$archive" ] && head -c 60 "$archive" >"$archive.cut" && mv "$archive.cut" "$archive"
        exit 0 ;;
esac
ZIP
        } >"$work/bin/zip"
        chmod 755 "$work/bin/zip"
    fi
    own_work
}

# fault_editor MODE: how the editor's next runs end (see fault_editor.sh).
fault_editor() { echo "$1" >"$work/editor"; }

# fault_start [FSIZE_KB [LOCALE]]: the program on $home in a fresh tmux
# server, its pid in $work/pid, zip looked up in $work/bin first (only
# there when zip is missing); with FSIZE_KB, no file it writes may grow
# past that (a full disk), while the editor may. LOCALE: C.UTF-8 unless given.
fault_start() {
    local path="$work/bin:$PATH" limit="" locale="${2:-C.UTF-8}"
    [ -e "$work/bin/sh" ] && path="$work/bin"
    [ -n "${1:-}" ] && limit="ulimit -S -f $(( $1 * 2 )); trap '' XFSZ"
    rm -f "$work/pid" "$work/packing" "$work/status"
    own_work
    write_run "$limit" \
        "${run_as[*]} env LC_ALL=$locale PATH=\"$path\" HOME=\"$home\" BRINDLEX_HOME=\"$home\" sh -c 'echo \$\$ >\"$work/pid\"; exec \"\$0\"' \"$binary\"" \
        'echo "status=$?" >"'"$work"'/status"'
    fault_close_terminal
    start_session
    wait_for "    Brindlex     "
}

# Waits up to ten seconds for the program to end.
fault_wait_exit() {
    local pid
    pid=$(cat "$work/pid" 2>/dev/null || true)
    for _ in $(seq 1 100); do
        [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    fail "the program did not end"
}

# The text of the box on the screen, for the log.
box_text() { screen | grep '│' | grep -v -e 'F1-Help' -e 'Press any key' | sed 's/[░│]//g; s/^ *//; s/ *$//' | grep -v '^$' >>"$work/boxes" || true; }

# Presses a key on every box that waits for one ("Press any key to
# continue") until none comes for two seconds; their first lines go to
# $work/boxes for the log.
fault_dismiss() {
    local quiet=0
    while [ $quiet -lt 20 ]; do
        if screen | grep -qF "Press any key to continue"; then
            box_text
            keys Space
            quiet=0
        else
            sleep 0.1
            quiet=$((quiet + 1))
        fi
    done
}

# fault_open [KEY]: File -> Open on the sample packet; KEY (default Enter)
# answers the note about a reply packet found, boxes on the way are
# passed, and the status window is closed.
fault_open() {
    keys M-f Enter
    wait_for "BRINDLE.QWK"
    keys Enter
    for _ in $(seq 1 150); do
        if screen | grep -qF "This Packet contains"; then
            keys Space
            wait_gone "Status on Mail Packet"
            return 0
        fi
        if screen | grep -qF "Press <ENTER> to append"; then
            keys "${1:-Enter}"
        elif screen | grep -qF "Press any key to continue"; then
            box_text
            keys Space
        else
            sleep 0.1
        fi
    done
    fail "the packet never opened"
}

# After F6: "Public Mail" to each question how to send, a key on each box,
# until nothing more comes for three seconds.
fault_answer() {
    local quiet=0
    while [ $quiet -lt 30 ]; do
        if screen | grep -qF "Send message as.."; then
            keys Enter
            wait_gone "Send message as.."
            quiet=0
        elif screen | grep -qF "Press any key to continue"; then
            box_text
            keys Space
            quiet=0
        else
            sleep 0.1
            quiet=$((quiet + 1))
        fi
    done
}

# fault_replies N: N replies to the first message of the first conference,
# each with the editor and "Public Mail"; back at the menu bar after.
fault_replies() {
    keys M-m Enter
    wait_for "Choose Conference"
    keys Enter
    wait_for "Welcome, everyone, to the new message base."
    local i
    for i in $(seq 1 "$1"); do
        keys F6
        fault_answer
    done
    keys Escape
    wait_for "Choose Conference"
    keys Escape
    wait_gone "Choose Conference"
}

# File -> Close, then whatever boxes it brings.
fault_close() {
    keys M-f Down Enter
    sleep 1
    fault_dismiss
}

# Esc, Enter: the program ends (packing what is open), boxes passed.
fault_quit() {
    keys Escape
    wait_for "Press <ENTER> to Quit"
    keys Enter
    for _ in $(seq 1 100); do
        [ -f "$work/status" ] && return 0
        screen | grep -qF "Press any key to continue" && fault_dismiss
        sleep 0.1
    done
    fail "the program did not end"
}

# The restart every scenario ends with: the real zip, the program again,
# the packet opened (its reply packet continued), closed, and left.
fault_restart() {
    fault_zip real
    fault_editor normal
    fault_start
    fault_open Enter
    fault_close
    fault_quit
}

# The replies found: distinct FAULT-REPLY marks in any file the user has
# under $home (inside zip archives too), the editor's MESSAGE.XXX aside.
fault_found() {
    python3 - "$home" <<'PY'
import os, re, sys, zipfile
marks = set()
def scan(data):
    marks.update(re.findall(rb"FAULT-REPLY-(\d+)", data))
for root, dirs, files in os.walk(sys.argv[1]):
    for name in files:
        if name.upper().startswith("MESSAGE.XXX"):
            continue
        path = os.path.join(root, name)
        try:
            data = open(path, "rb").read()
        except OSError:
            continue
        scan(data)
        if data[:2] == b"PK":
            try:
                with zipfile.ZipFile(path) as archive:
                    for member in archive.namelist():
                        scan(archive.read(member))
            except Exception:
                pass
print(len(marks))
PY
}

# fault_report SCENARIO: the row "fault SCENARIO: written W, found F",
# kept in $build/fault-counts too; fails when a reply is missing.
fault_report() {
    local written found
    written=$(cat "$work/written" 2>/dev/null || echo 0)
    found=$(fault_found)
    mkdir -p "$build/fault-counts"
    printf '%-44s written %2s  found %2s\n' "$1" "$written" "$found" | tee "$build/fault-counts/$1.txt"
    if [ -f "$work/boxes" ]; then
        echo "--- boxes shown ---"
        cat "$work/boxes"
    fi
    [ "$found" -ge "$written" ] || fail "$1: $((written - found)) of $written replies lost"
}
