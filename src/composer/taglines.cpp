/*
 * Turns lines of the TAGLINES file and of messages into code page 437 tag lines, adds new ones to
 * the file, and picks one at random or from a list. File lines and a message's own tag line both
 * pass through taglineOf, so keepTagline can find duplicates by plain comparison. The file is read
 * afresh on each call; no list is held between calls.
 */
#include "composer/taglines.h"

#include <fcntl.h>
#include <unistd.h>

#include <random>

#include "config/config.h"
#include "config/dialogs/dialog_frame.h"
#include "qwk/field_value.h"
#include "services/cp437.h"
#include "services/files.h"
#include "services/process_dirs.h"
#include "services/text_field.h"
#include "ui/picklist.h"
#include "ui/window.h"

namespace brindlex {

namespace {

// Matched at the very start of a line, blanks included: "* text" without the leading blank is no
// tag line.
constexpr std::string_view MARKERS[] = {"...", " * "};

std::string trimmedTagline(std::string_view line) { return std::string(trimmedText(line, " \t")); }

// One tag line as the reply takes it: code page 437 without control bytes,
// so that it can never end its line or start another.
std::string taglineOf(std::string_view raw) {
    std::string line(raw);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Decoding comes before the cut below, so the limit counts characters of one byte each and
    // cannot split a UTF-8 sequence. The cut may leave a blank at the end, hence the second trim.
    if (isUtf8InPractice(line)) line = utf8ToCp437(line);
    blankControls(line, false);
    line = trimmedTagline(line);
    if (line.size() > static_cast<size_t>(TAGLINE_MAX_CHARS)) line = trimmedTagline(line.substr(0, TAGLINE_MAX_CHARS));
    return line;
}

std::string readTaglinesFile() {
    int fd = ::open(taglinesPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "";
    std::string bytes = readUpTo(fd, TAGLINES_FILE_MOST);
    ::close(fd);
    return bytes;
}

}  // namespace

std::vector<std::string> parseTaglines(std::string_view bytes) {
    std::vector<std::string> taglines;
    while (!bytes.empty() && taglines.size() < TAGLINES_MOST) {
        size_t end = bytes.find('\n');
        std::string line = taglineOf(bytes.substr(0, end));
        if (!line.empty()) taglines.push_back(std::move(line));
        // The last line may lack its LF. Leaving here matters: npos + 1 wraps to 0, so
        // remove_prefix would take nothing and the loop would read the same line again.
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return taglines;
}

std::string messageTagline(const std::vector<std::string>& lines) {
    // The search runs from the end and stops at the first marker found, even when nothing follows
    // it; the result is then empty.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        for (std::string_view marker : MARKERS)
            if (line->compare(0, marker.size(), marker) == 0) return taglineOf(line->substr(marker.size()));
    return "";
}

std::string taglinesPath() { return std::string(startupDir()) + "/" + TAGLINES_FILE_NAME; }

std::vector<std::string> readTaglines() { return parseTaglines(readTaglinesFile()); }

TaglineKept keepTagline(const std::string& tagline) {
    if (tagline.empty()) return TAGLINE_NOT_FOUND;
    std::string bytes = readTaglinesFile();
    for (const std::string& kept : parseTaglines(bytes))
        if (kept == tagline) return TAGLINE_THERE_ALREADY;
    // Without this, the new tag line would run on from an unended last line.
    if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
    bytes += (localeIsUtf8() ? cp437ToUtf8(tagline) : tagline) + "\n";
    // Checked before writing, so the file never grows here past what readTaglinesFile asks for; it
    // also keeps the size within an int for the call below.
    if (bytes.size() > TAGLINES_FILE_MOST) return TAGLINE_NOT_WRITTEN;
    const std::string dir = startupDir();
    bool written = replaceFileAtomically(dir.c_str(), taglinesPath(), reinterpret_cast<const uint8_t*>(bytes.data()),
                                         static_cast<int>(bytes.size()));
    return written ? TAGLINE_ADDED : TAGLINE_NOT_WRITTEN;
}

size_t randomTaglineIndex(size_t count) {
    // For a count of 0, count - 1 would wrap to the largest size_t.
    if (count < 2) return 0;
    std::random_device seed;
    std::mt19937 generator(seed());
    return std::uniform_int_distribution<size_t>(0, count - 1)(generator);
}

bool pickTagline(const std::vector<std::string>& taglines, size_t startLine, std::string& chosen) {
    if (taglines.empty()) return false;
    PickList list = pickListWindow({4, 7, 76, 24, menuListColors(), PICK_BUTTONS_FRAMED, 14, 1, "Tag Line"});
    // The highlight starts on the page's top row where the list can scroll
    // that far.
    const int count = static_cast<int>(taglines.size());
    const int start = static_cast<int>(startLine < taglines.size() ? startLine : 0);
    const int lastTop = count > list.visibleRows ? count - list.visibleRows : 0;
    list.firstVisible = start < lastTop ? start : lastTop;
    list.cursorRow = static_cast<int16_t>(start - list.firstVisible);
    int picked = pickFromLines(list, taglines);
    // Picks count from 1; anything lower is no choice and leaves chosen untouched.
    if (picked < 1) return false;
    chosen = taglines[static_cast<size_t>(picked - 1)];
    return true;
}

}  // namespace brindlex
