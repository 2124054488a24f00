// Where each message's section of HEADERS.DAT lies, so the file can be
// held as a small index (eight bytes a section) and a section read only
// when its message needs it. Pure functions over the file's bytes; the
// packet code reads the file in pieces through them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace brindlex {

// A section: the header block its name gives (1-based, the block of the
// offset it names) and the file offset of its first line after the name.
struct SectionPlace {
    uint32_t block;
    uint32_t start;
};

// headers_index.cpp
// The section names among the lines of text, whose first byte is at
// offset in the file (a line begins there): each name of a header block
// below messageBlocks + 1 goes into places. Lines are taken up to the last
// line end, or to the end of text when atEnd; the count of bytes taken,
// where the next piece of the file begins.
size_t findSectionPlaces(std::string_view text, uint64_t offset, uint64_t messageBlocks, bool atEnd,
                         std::vector<SectionPlace>& places);
// Sorted by block; of a block named twice, the first in the file.
void settleSectionPlaces(std::vector<SectionPlace>& places);
// The bytes of the file from offset on, at most size of them (fewer only
// at its end).
using HeadersPiece = std::function<std::string_view(uint64_t offset, size_t size)>;
// The settled places of the sections of a file of fileSize bytes, read a
// piece of pieceBytes at a time; a line longer than a piece names no
// section.
std::vector<SectionPlace> indexSections(uint64_t fileSize, uint64_t messageBlocks, size_t pieceBytes,
                                        const HeadersPiece& read);
// The section's lines: the text up to the next line that names a section
// (any name, one of no message's place too), or all of it.
std::string_view sectionLines(std::string_view text);

}  // namespace brindlex
