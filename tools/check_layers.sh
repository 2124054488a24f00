#!/usr/bin/env bash
# Keeps the layers of src/ in one direction: a file may include headers of
# its own layer and of the layers it may use (cmake/layers.txt), never of
# one above it, and a layer's library may link only those layers.
#   bash tools/check_layers.sh [SOURCE_ROOT]   (default: the src/ beside tools/)
# Reads every include, in quotes or in angle brackets (those that name a
# layer's folder), and every target_link_libraries of a layer's library in
# the CMake files of the project around SOURCE_ROOT. An include through a
# macro cannot be followed and counts as broken. The packet code below its
# screens (src/qwk but src/qwk/screens) is handed what it works on: a call
# there of an accessor of the program's state (the README's state map)
# breaks the order too. Prints each break as "file:line: reason" and exits
# 1 when there is one.
set -euo pipefail

table="$(cd "$(dirname "$0")/.." && pwd)/cmake/layers.txt"
if [ $# -eq 0 ]; then
    cd "$(dirname "$0")/.."
    set -- src
fi
root=${1%/}
[ -d "$root" ] || { echo "check_layers: no directory $root" >&2; exit 2; }
[ -f "$table" ] || { echo "check_layers: no layer table $table" >&2; exit 2; }
project=$(dirname "$root")
# The accessors of the program's state, by name.
accessors='config|configVariant|configReport|colorScheme|processDirs|exitCleanup|initialDir|startupDir'
accessors+='|commandProcessor|packetSession|currentSession|packetModel|openPacketState|packetInfo|messageIndex'
accessors+='|messageLines|lastSearch|workDirectory|workPath|uiState|console|mouseState|exportCounter|repliesSinceUpdate'
accessor_call="(^|[^._[:alnum:]>])($accessors)\\("

# The lines to judge, each "kind<TAB>file:line:text": the include lines of
# src/, the packet code's calls of a state accessor, then each
# target_link_libraries call of the CMake files (outside build trees, where
# a CMakeCache.txt lies), joined onto one line.
{
    (cd "$root" && find . \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
        xargs -0 -r grep -HnE '^[[:space:]]*#[[:space:]]*include([[:space:]]|["<])' | sed 's|^\./|include\t|') || true
    (cd "$root" && find . -path ./qwk/screens -prune -o -path './qwk/*' \( -name '*.h' -o -name '*.cpp' \) -print0 |
        sort -z | xargs -0 -r grep -HnE "$accessor_call" | sed 's|^\./|state\t|') || true
    find "$project" \( -name .git -o -type d -exec test -e '{}/CMakeCache.txt' ';' \) -prune -o \
        \( -name CMakeLists.txt -o -name '*.cmake' \) -type f -print | sort | while read -r file; do
        awk -v file="${file#"$project"/}" '
            !open && match($0, /target_link_libraries[[:space:]]*\(/) { open = 1; start = FNR; call = "" }
            open { call = call " " $0; if (index($0, ")")) { open = 0; sub(/\).*/, "", call); print "link\t" file ":" start ":" call } }
        ' "$file"
    done
} | awk -v root="$root" -v accessor="$accessor_call" -v table="$(grep '^[a-z]' "$table")" '
    BEGIN {
        count = split(table, rows, "\n")
        for (i = 1; i <= count; ++i) {
            colon = index(rows[i], ":")
            name[i] = substr(rows[i], 1, colon - 1)
            rank[name[i]] = i
            library = name[i]; gsub("/", "_", library); layerOfLibrary["brx_" library] = name[i]
            uses = split(substr(rows[i], colon + 1), used, " ")
            for (u = 1; u <= uses; ++u) allowed[name[i], used[u]] = 1
        }
        broken = 0
    }
    # The deepest layer folder that holds the path; "" when there is none.
    function layerOf(path,    i, best) {
        best = ""
        for (i = 1; i <= count; ++i)
            if (index(path, name[i] "/") == 1 && length(name[i]) > length(best)) best = name[i]
        return best
    }
    # Whether layer from may use layer to; else the reason, after where.
    function judge(where, from, what, to) {
        if (to == from || allowed[from, to]) return
        if (rank[to] > rank[from]) print where from " " what ": " to " is above " from
        else print where from " " what ": " from " does not use " to
        ++broken
    }
    {
        tab = index($0, "\t"); kind = substr($0, 1, tab - 1); rest = substr($0, tab + 1)
        colon = index(rest, ":"); file = substr(rest, 1, colon - 1); rest = substr(rest, colon + 1)
        colon = index(rest, ":"); line = substr(rest, 1, colon - 1); text = substr(rest, colon + 1)
    }
    kind == "state" {
        match(text, accessor)
        called = substr(text, RSTART, RLENGTH); sub(/^[^[:alpha:]]/, "", called); sub(/\($/, "", called)
        print root "/" file ":" line ": qwk calls " called "(): a packet step is handed what it uses"
        ++broken
        next
    }
    kind == "link" {
        where = file ":" line ": "
        sub(/^[^(]*\(/, "", text)
        items = split(text, item, /[[:space:]]+/)
        target = ""
        for (i = 1; i <= items; ++i) {
            if (item[i] == "") continue
            if (target == "") { target = item[i]; if (!(target in layerOfLibrary)) next; continue }
            if (item[i] in layerOfLibrary)
                judge(where, layerOfLibrary[target], "links " item[i], layerOfLibrary[item[i]])
        }
        next
    }
    {
        where = root "/" file ":" line ": "
        from = layerOf(file)
        if (from == "") next
        operand = text; sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*/, "", operand)
        if (operand ~ /^"/) { included = operand; sub(/^"/, "", included); sub(/".*$/, "", included) }
        else if (operand ~ /^</) {
            included = operand; sub(/^</, "", included); sub(/>.*$/, "", included)
            if (layerOf(included) == "") next  # a header of the system or of a library
        } else {
            print where from " includes through a macro (" operand "): name the header itself"
            ++broken
            next
        }
        if (index(included, "/") == 0) next
        to = layerOf(included)
        if (to == "") { print where "includes " included ", which is in no layer"; ++broken; next }
        judge(where, from, "includes " included, to)
    }
    END {
        if (broken) { print broken " break(s) of the layer order" > "/dev/stderr"; exit 1 }
    }'
