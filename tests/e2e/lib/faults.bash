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
    fault_mounts=()
    trap 'fault_unmount_all; e2e_cleanup' EXIT
}

# fault_mount DIR SIZE: a small disk of its own (a tmpfs of SIZE) at DIR,
# owned by the program's user; false where nothing can be mounted.
fault_mount() {
    mkdir -p "$1"
    own_work
    mount -t tmpfs -o "size=$2,mode=755,uid=$(stat -c %u "$work"),gid=$(stat -c %g "$work")" tmpfs "$1" 2>/dev/null ||
        return 1
    fault_mounts+=("$1")
}

# The disks fault_mount made go, innermost first.
fault_unmount_all() {
    local i
    for ((i = ${#fault_mounts[@]} - 1; i >= 0; i--)); do
        ! mountpoint -q "${fault_mounts[i]}" || umount "${fault_mounts[i]}"
    done
    fault_mounts=()
}

# Ends this run's tmux server (the terminal closes) and waits until it no
# longer answers, so that the next server does not meet the old one.
fault_close_terminal() {
    local i
    tmx kill-server 2>/dev/null || true
    for ((i = 0; i < 50; i++)); do
        tmx has-session 2>/dev/null || return 0
        fault_pause 0.1
    done
    fail "the terminal's server did not end"
}

# fault_scenario: a fresh sample home (update never), the real zip, the
# editor saving normally, no replies counted yet.
fault_scenario() {
    fault_close_terminal
    fault_unmount_all
    rm -rf "$home" "$work/written" "$work/boxes" "$work/status"
    mkdir -p "$home"
    sample_home "sh $work/editor.sh" "Kept through faults" never
    fault_editor normal
    fault_zip real
    own_work
}

# The run's files belong to the user the program runs as.
own_work() { [ "$(id -u)" -ne 0 ] || chown -R 65534:65534 "$work"; }

# fault_ini_set RECORD TEXT: one 80-byte record of BRINDLEX.INI (1 the
# download area, 2 reply, 3 save, 4 the work area, 5 the work directory's
# name).
fault_ini_set() {
    python3 - "$home/BRINDLEX.INI" "$1" "$2" <<'PY'
import sys
path, record, text = sys.argv[1], int(sys.argv[2]), sys.argv[3].encode()
data = bytearray(open(path, "rb").read())
data[record * 80:(record + 1) * 80] = text.ljust(80, b"\0")
open(path, "wb").write(bytes(data))
PY
    own_work
}

# fault_zip MODE: zip as the next runs of the program find it.
#   slow     tells it began ($work/packing, its pid in $work/zip.pid), waits 3 s, then packs
#   failing  says it is out of memory and exits 4, writing nothing
#   full     packs into a file system with no room (writes fail, EFBIG)
#   broken   packs, then cuts the archive short, and exits 0
#   missing  no zip on the PATH at all
#   real     the real one
fault_zip() {
    rm -rf "$work/bin"
    mkdir -p "$work/bin"
    local path
    local -A linked=([zip]=1)
    local links=()
    if [ "$1" = missing ]; then
        # Every other program, the first of each name, linked in one go.
        for path in /usr/local/bin/* /usr/bin/* /bin/*; do
            [ -z "${linked[${path##*/}]:-}" ] || continue
            linked[${path##*/}]=1
            links+=("$path")
        done
        ln -s -t "$work/bin" -- "${links[@]}"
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
slow) echo $$ >"$(dirname "$0")/../zip.pid"; : >"$(dirname "$0")/../packing"; sleep 3; exec /usr/bin/zip "$@" ;;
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

# fault_editor MODE [LINES]: how the editor's next runs end (see fault_editor.sh).
fault_editor() { echo "$*" >"$work/editor"; }

# fault_start [FSIZE_KB [LOCALE]]: the program on $home in a fresh tmux
# server, its pid in $program_pid, zip looked up in $work/bin first (only
# there when zip is missing); with FSIZE_KB, no file it writes may grow
# past that (a full disk), while the editor may. LOCALE: C.UTF-8 unless
# given. The boxes start-up shows are passed.
fault_start() {
    local path="$work/bin:$PATH" limit="" locale="${2:-C.UTF-8}" i
    [ -e "$work/bin/sh" ] && path="$work/bin"
    [ -n "${1:-}" ] && limit="ulimit -S -f $(( $1 * 2 )); trap '' XFSZ"
    rm -f "$work/pid" "$work/packing" "$work/status"
    own_work
    write_run "$limit" \
        "${run_as[*]} env LC_ALL=$locale PATH=\"$path\" HOME=\"$home\" BRINDLEX_HOME=\"$home\" sh -c 'echo \$\$ >\"$work/pid\"; exec \"\$0\"' \"$binary\"" \
        'echo "status=$?" >"'"$work"'/status"'
    fault_close_terminal
    start_session
    program_pid=""
    for ((i = 0; i < 100; i++)); do
        read -r program_pid 2>/dev/null <"$work/pid" && break
        fault_pause 0.1
    done
    [ -n "$program_pid" ] || fail "the program never started"
    wait_for "    Brindlex     "
    fault_dismiss
}

# fault_pause SECONDS: a pause that starts no process (see e2e_pause).
fault_pause() { e2e_pause "$1"; }

# Waits (up to twenty seconds) until the program waits for a key, no
# program of its own running, and the screen, in $shown_screen, holds what
# it drew, or it has ended (see program_idle).
fault_idle() { program_idle || fail "the program never came back to wait for a key"; }

# fault_shows TEXT: true when the screen the program waits on shows it.
fault_shows() { [[ $shown_screen == *"$1"* ]]; }

# Sends each key in turn and waits until the program has taken it and
# waits for the next one.
fault_keys() {
    local key
    for key in "$@"; do
        keys "$key"
        fault_idle
    done
}

# Waits up to ten seconds for the program to end.
fault_wait_exit() {
    local i
    for ((i = 0; i < 100; i++)); do
        [ -e "/proc/$program_pid" ] || return 0
        fault_pause 0.1
    done
    fail "the program did not end"
}

# The text of the box on $shown_screen that waits for a key, for the log
# in $work/boxes: the rows of its frame above "Press any key to continue"
# (or "Esc leaves it unsent"), cut at its sides.
box_text() {
    printf '%s\n' "$shown_screen" | python3 -c '
import sys
rows = sys.stdin.read().split("\n")
edges = "│░"
at = [i for i, row in enumerate(rows) if "Press any key to continue" in row or "Esc leaves it unsent" in row]
if not at:
    sys.exit()
row = rows[at[-1]]
text = len(row) - len(row.lstrip(edges + " "))
left = max(row.rfind(edge, 0, text) for edge in edges) + 1
right = min([i for i in (row.find(edge, text) for edge in edges) if i >= 0] or [len(row)])
edge = row[left - 1] if left > 0 else ""
lines = []
for row in reversed(rows[1:at[-1]]):
    inside = row[left:right]
    if len(row) <= left or row[left - 1] != edge or inside[:1] in ("░", "─") or "─" * 3 in inside:
        break
    lines.append(inside.strip())
print("\n".join(line for line in reversed(lines) if line))
' >>"$work/boxes" || true
}

# fault_told TEXT: true when a box shown holds the text (its lines joined).
fault_told() { tr '\n' ' ' 2>/dev/null <"$work/boxes" | grep -qF -- "$1"; }

# fault_pass_boxes [TEXT KEY]...: once the program waits, a key on each
# box that asks for one ("Press any key to continue", its text kept in
# $work/boxes for the log) and KEY on a screen showing TEXT, until the
# screen shows none of them.
fault_pass_boxes() {
    local pair matched
    while :; do
        fault_idle
        [ "$program_state" != gone ] || return 0
        matched=""
        if fault_shows "Press any key to continue"; then
            box_text
            matched=Space
        fi
        pair=("$@")
        while [ -z "$matched" ] && [ ${#pair[@]} -ge 2 ]; do
            fault_shows "${pair[0]}" && matched=${pair[1]}
            pair=("${pair[@]:2}")
        done
        [ -n "$matched" ] || return 0
        fault_keys "$matched"
    done
}

# A key on every box that waits for one.
fault_dismiss() { fault_pass_boxes; }

# File -> Open, chosen once the menu shows.
fault_menu_open() {
    fault_keys M-f
    fault_shows "Qwk Packet Status" || fail "no File menu"
    fault_keys Enter
}

# fault_open [KEY]: File -> Open on the sample packet; KEY (default Enter)
# answers the note about a reply packet found, boxes on the way are
# passed, and the status window is closed.
fault_open() {
    fault_menu_open
    fault_shows "BRINDLE.QWK" || fail "no BRINDLE.QWK in the list"
    fault_keys Enter
    fault_pass_boxes "Press <ENTER> to append" "${1:-Enter}"
    fault_shows "This Packet contains" || fail "the packet never opened"
    fault_keys Space
    ! fault_shows "Status on Mail Packet" || fail "the status window stayed"
}

# After F6: "Public Mail" to each question how to send, a key on each box.
fault_answer() { fault_pass_boxes "Send message as.." Enter; }

# fault_replies N: N replies to the first message of the first conference,
# each with the editor and "Public Mail"; back at the menu bar after.
fault_replies() {
    fault_to_first_message
    local i
    for i in $(seq 1 "$1"); do
        fault_keys F6
        fault_answer
    done
    fault_keys Escape
    fault_shows "Choose Conference" || fail "not back at the conference list"
    fault_keys Escape
}

# Mail -> the first conference, its first message on the screen.
fault_to_first_message() {
    fault_keys M-m Enter
    fault_shows "Choose Conference" || fail "no conference list"
    fault_keys Enter
    fault_shows "Welcome, everyone, to the new message base." || fail "not at the first message"
}

# File -> Close, then whatever boxes it brings.
fault_close() {
    fault_keys M-f Down Enter
    fault_dismiss
}

# Esc, Enter: the program ends (packing what is open), boxes passed.
fault_quit() {
    fault_keys Escape
    fault_shows "Press <ENTER> to Quit" || fail "no question to quit"
    fault_keys Enter
    fault_dismiss
    fault_wait_exit
}

# fault_session N: a whole sitting of the program: started, the packet
# opened, N replies written, the packet closed and the program left.
fault_session() {
    fault_start
    fault_open
    fault_replies "$1"
    fault_close
    fault_quit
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

# The replies found: distinct FAULT-REPLY marks in the files the user has
# under $home (inside zip archives too): not in the work directory, which
# the next close empties, nor in the program's hidden directories.
fault_found() {
    python3 - "$home" <<'PY'
import os, re, sys, zipfile
marks = set()
def scan(data):
    marks.update(re.findall(rb"FAULT-REPLY-(\d+)", data))
for root, dirs, files in os.walk(sys.argv[1]):
    dirs[:] = [name for name in dirs if name != "BRDXTEMP" and not name.startswith(".")]
    for name in files:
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

# fault_report SCENARIO [WRITTEN FOUND]: the row "SCENARIO written W
# found F" (by default the replies the editor saved and those found), kept
# in $build/fault-counts too, and the boxes shown; fails when F is short.
fault_report() {
    local written=${2:-} found=${3:-}
    [ -n "$written" ] || written=$(cat "$work/written" 2>/dev/null || echo 0)
    [ -n "$found" ] || found=$(fault_found)
    mkdir -p "$build/fault-counts"
    printf '%-44s written %2s  found %2s\n' "$1" "$written" "$found" | tee "$build/fault-counts/$1.txt"
    if [ -f "$work/boxes" ]; then
        echo "--- boxes shown ---"
        cat "$work/boxes"
    fi
    [ "$found" -ge "$written" ] || fail "$1: $((written - found)) of $written lost"
}
