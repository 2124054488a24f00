#!/usr/bin/env bash
# Keeps the layers of src/ in one direction: a file may include headers of
# its own layer and of the layers it may use, never of one above it.
#   bash tools/check_layers.sh [SOURCE_ROOT]   (default: the src/ beside tools/)
# Prints every include that breaks the order as "file:line: reason" and
# exits 1 when there is one.
set -euo pipefail

if [ $# -eq 0 ]; then
    cd "$(dirname "$0")/.."
    set -- src
fi
root=$1
[ -d "$root" ] || { echo "check_layers: no directory $root" >&2; exit 2; }

# Bottom to top: a layer's folder, then the layers it may use. A folder
# nested in another one (qwk/screens in qwk) is a layer of its own.
layers=(
    "services:"
    "ui:services"
    "config:ui services"
    "qwk:config services"
    "qwk/screens:qwk config ui services"
    "help:config ui services"
    "spitfire:qwk/screens qwk config ui services"
    "composer:spitfire qwk/screens qwk config ui services"
    "reader:composer spitfire help qwk/screens qwk config ui services"
    "shell:reader composer spitfire help qwk/screens qwk config ui services"
)

files=$(cd "$root" && find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)
[ -n "$files" ] || exit 0

# shellcheck disable=SC2086
(cd "$root" && grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $files) | awk -v root="$root" -v table="$(printf '%s\n' "${layers[@]}")" '
    BEGIN {
        count = split(table, rows, "\n")
        for (i = 1; i <= count; ++i) {
            split(rows[i], parts, ":")
            name[i] = parts[1]
            rank[parts[1]] = i
            uses = split(parts[2], used, " ")
            for (u = 1; u <= uses; ++u) allowed[parts[1], used[u]] = 1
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
    {
        colon = index($0, ":"); file = substr($0, 1, colon - 1)
        rest = substr($0, colon + 1); colon = index(rest, ":"); line = substr(rest, 1, colon - 1)
        included = rest; sub(/^[^"]*"/, "", included); sub(/".*$/, "", included)
        from = layerOf(file)
        if (from == "" || index(included, "/") == 0) next
        to = layerOf(included)
        where = root "/" file ":" line ": "
        if (to == "") { print where "includes " included ", which is in no layer"; ++broken; next }
        if (to == from || allowed[from, to]) next
        if (rank[to] > rank[from]) print where from " includes " included ": " to " is above " from
        else print where from " includes " included ": " from " does not use " to
        ++broken
    }
    END {
        if (broken) { print broken " include(s) break the layer order" > "/dev/stderr"; exit 1 }
    }'
