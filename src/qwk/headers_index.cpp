/*
 * Finds the section names of HEADERS.DAT and records where each section's lines start, without
 * holding the whole file. indexSections drives the work: findSectionPlaces scans one piece and
 * returns how many bytes it took, and the next read starts there, so a line cut by the piece's end
 * is read again from its beginning. After the last piece, settleSectionPlaces sorts the places and
 * drops repeats. sectionLines works apart from this, on text already read.
 */
#include "qwk/headers_index.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "qwk/formats.h"
#include "qwk/headers_dat.h"

namespace brindlex {

namespace {


bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Whether the '[' at at begins its line: only blanks before it since the
// last line end (or the start of the text, where a line begins).
bool beginsLine(std::string_view text, size_t at) {
    while (at > 0) {
        char before = text[--at];
        if (isLineEnd(before)) return true;
        if (before != ' ' && before != '\t') return false;
    }
    return true;
}

}  // namespace

size_t findSectionPlaces(std::string_view text, uint64_t offset, uint64_t messageBlocks, bool atEnd,
                         std::vector<SectionPlace>& places) {
    size_t taken = text.size();
    if (!atEnd) {
        size_t lastEnd = text.find_last_of("\r\n");
        // No line ends in this piece: 0 tells indexSections that the line outgrows it.
        if (lastEnd == std::string_view::npos) return 0;
        taken = lastEnd + 1;
    }
    std::string_view lines = text.substr(0, taken);
    size_t from = offset == 0 && lines.starts_with(UTF8_BYTE_ORDER_MARK) ? UTF8_BYTE_ORDER_MARK.size() : 0;
    // Names are found by their '[', the one byte a name line begins with.
    for (size_t at = from; at < lines.size();) {
        const void* found = std::memchr(lines.data() + at, '[', lines.size() - at);
        if (!found) break;
        size_t bracket = static_cast<size_t>(static_cast<const char*>(found) - lines.data());
        at = bracket + 1;
        if (!(bracket == from || beginsLine(lines.substr(from), bracket - from))) continue;
        size_t lineStart = bracket;
        while (lineStart > from && !isLineEnd(lines[lineStart - 1])) --lineStart;
        size_t next = 0;
        std::string_view line = headersLineAt(lines.substr(lineStart), next);
        // The scan goes on after the name line, so a second '[' within that line is not tried.
        at = std::min(lineStart + next, lines.size());
        uint64_t named = 0;
        if (!headerSectionOffset(line, named)) continue;
        // Blocks count from 1: with 128-byte blocks, offset 256 gives 256 / 128 + 1 = 3, and so
        // does 300.
        uint64_t block = named / QWK_BLOCK + 1;
        uint64_t start = offset + at;
        if (block > messageBlocks || start > std::numeric_limits<uint32_t>::max()) continue;
        places.push_back({static_cast<uint32_t>(block), static_cast<uint32_t>(start)});
    }
    return taken;
}

void settleSectionPlaces(std::vector<SectionPlace>& places) {
    // The sort must be stable: places arrive in file order and std::unique keeps the first of
    // equal blocks, so otherwise a later section could win.
    std::stable_sort(places.begin(), places.end(),
                     [](const SectionPlace& a, const SectionPlace& b) { return a.block < b.block; });
    places.erase(std::unique(places.begin(), places.end(),
                             [](const SectionPlace& a, const SectionPlace& b) { return a.block == b.block; }),
                 places.end());
    places.shrink_to_fit();
}

std::vector<SectionPlace> indexSections(uint64_t fileSize, uint64_t messageBlocks, size_t pieceBytes,
                                        const HeadersPiece& read) {
    std::vector<SectionPlace> places;
    bool insideLongLine = false;
    for (uint64_t at = 0; at < fileSize;) {
        std::string_view piece = read(at, static_cast<size_t>(std::min<uint64_t>(pieceBytes, fileSize - at)));
        if (piece.empty()) break;
        // The rest of an overlong line is skipped through its line end; scanning its middle could
        // take a '[' there for the start of a line.
        if (insideLongLine) {
            size_t end = piece.find_first_of("\r\n");
            at += end == std::string_view::npos ? piece.size() : end + 1;
            insideLongLine = end == std::string_view::npos;
            continue;
        }
        bool atEnd = at + piece.size() >= fileSize;
        size_t taken = findSectionPlaces(piece, at, messageBlocks, atEnd, places);
        insideLongLine = taken == 0;
        at += taken > 0 ? taken : piece.size();
    }
    settleSectionPlaces(places);
    return places;
}

std::string_view sectionLines(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        size_t lineStart = at;
        // lineStart was saved before headersLineAt moved at on, so the cut leaves the name line
        // out.
        if (isSectionName(headersLineAt(text, at))) return text.substr(0, lineStart);
    }
    return text;
}

}  // namespace brindlex
