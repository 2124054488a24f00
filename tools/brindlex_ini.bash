# Writes a BRINDLEX.INI for a Brindlex home: sourced by tools/demo.sh and
# the end-to-end tests, so both write the one record layout the program
# reads (a version record, ten 80-byte string records, nine option bytes,
# seven zero bytes).

# One 80-byte record: the text, then NUL bytes. Lengths are counted in
# bytes, so a path with accented letters keeps the layout.
brindlex_ini_record() {
    local LC_ALL=C
    if [ ${#1} -gt 79 ]; then
        echo "BRINDLEX.INI: '$1' is longer than 79 bytes" >&2
        return 1
    fi
    printf '%s' "$1"
    head -c $((80 - ${#1})) /dev/zero
}

# brindlex_ini HOME EDITOR TAGLINE UPDATE writes the settings to standard
# output: the areas under HOME, work directory BRDXTEMP, packets *.QWK, the
# editor command line and the tag line; zip, Initials quotes, colour, no
# formatting, 68, 58, the update mode UPDATE (never, at-close or auto),
# auto update count 0, your conferences.
brindlex_ini() {
    local home=$1 editor=$2 tagline=$3 update text
    case $4 in
        never) update=0 ;;
        at-close) update=1 ;;
        auto) update=2 ;;
        *) echo "BRINDLEX.INI: no update mode '$4'" >&2; return 1 ;;
    esac
    for text in "1.6" "$home/download/" "$home/reply/" "$home/save/" "$home/" \
        "BRDXTEMP" "QWK" "$editor" "" "" "$tagline"; do
        brindlex_ini_record "$text" || return 1
    done
    printf '\001\000\001\000\104\072'
    printf "\\00$update"
    printf '\000\000'
    head -c 7 /dev/zero
}
