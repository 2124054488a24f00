#!/bin/sh
# The fault suite's editor, copied into each run's directory: adds a line
# with the next reply's own mark ("FAULT-REPLY-<n>", n counted in the file
# written beside it) and saves, as a user typing an answer would. The file
# editor beside it says how this run ends:
#   killed     killed before it saves anything (nothing written)
#   long LINES saves an answer of that many more lines (74 bytes each)
#   (other)    saves and quits
state=$(dirname "$0")
read -r mode lines <"$state/editor" || true
# The editor's own file always fits: the faults are the program's to meet.
ulimit -S -f unlimited 2>/dev/null || true
if [ "$mode" = killed ]; then
    kill -KILL $$
fi
n=$(( $(cat "$state/written" 2>/dev/null || echo 0) + 1 ))
echo "$n" >"$state/written"
printf 'FAULT-REPLY-%s written by the fault editor.\r\n' "$n" >>"$1"
[ "$mode" = long ] || exit 0
i=0
while [ $i -lt "$lines" ]; do
    printf 'A long answer that fills the disk, line %04d of many, for FAULT-REPLY-%s.\r\n' $i "$n" >>"$1"
    i=$((i + 1))
done
