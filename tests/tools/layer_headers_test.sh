#!/usr/bin/env bash
# Each layer's library sees only the headers of its own layer and of the
# layers it may use: through its include path a header of every such layer
# is found, in quotes and in angle brackets, and one of every other layer
# is not, so an upward include does not compile.
#   bash layer_headers_test.sh COMPILER SOURCE_DIR FOLDER=INCLUDE_DIRS...
# INCLUDE_DIRS: a library's include directories, joined with ":".
set -euo pipefail
compiler=$1 source=$2
shift 2
table="$source/cmake/layers.txt"
failures=0

# preprocesses TEXT FLAGS...: whether the lines preprocess, else false with
# the compiler's message in $said.
preprocesses() {
    local text=$1
    shift
    said=$(printf '%s\n' "$text" | "$compiler" -E -x c++ "$@" -o /dev/null - 2>&1)
}

declare -A uses
while IFS=: read -r folder used; do
    uses[$folder]=" $folder $used "
done < <(grep '^[a-z]' "$table")

for entry in "$@"; do
    layer=${entry%%=*}
    flags=()
    IFS=: read -r -a dirs <<<"${entry#*=}"
    for dir in "${dirs[@]}"; do [ -z "$dir" ] || flags+=("-I$dir"); done
    for other in "${!uses[@]}"; do
        header=$(cd "$source/src/$other" && ls -- *.h | head -1)
        name="$other/$header"
        if [[ ${uses[$layer]} == *" $other "* ]]; then
            preprocesses "#include \"$name\""$'\n'"#include <$name>" "${flags[@]}" && continue
            echo "FAIL: $layer does not find $name: $said"
            failures=$((failures + 1))
            continue
        fi
        for form in "\"$name\"" "<$name>"; do
            if preprocesses "#include $form" "${flags[@]}" || ! grep -qE "No such file|file not found" <<<"$said"; then
                echo "FAIL: $layer includes $form: ${said:-found}"
                failures=$((failures + 1))
            fi
        done
    done
done

[ "$failures" -eq 0 ] && echo "layer headers: each layer sees its own and the lower layers' headers only"
exit "$failures"
