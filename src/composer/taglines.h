// Tag lines from a list: TAGLINES, a plain text file beside BRINDLEX.INI
// with one tag line a line, offered after the editor when the tag line
// setting is empty; and the tag line of a message being read, kept there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brindlex {

constexpr const char* TAGLINES_FILE_NAME = "TAGLINES";
// Lines past these are not offered: a file beyond them is no list anyone
// keeps by hand.
constexpr size_t TAGLINES_MOST = 1000000;
constexpr size_t TAGLINES_FILE_MOST = 8 * 1024 * 1024;

enum TaglineKept { TAGLINE_ADDED, TAGLINE_THERE_ALREADY, TAGLINE_NOT_FOUND, TAGLINE_NOT_WRITTEN };

// taglines.cpp
// The tag lines of the file's bytes in code page 437: a UTF-8 line decoded,
// control bytes as blanks, blanks around trimmed, each cut to the tag line
// setting's length; empty lines left out.
std::vector<std::string> parseTaglines(std::string_view bytes);
// A message's own tag line: its last line that starts with "..." or " * ",
// without the marker and the blanks around; empty when it has none.
std::string messageTagline(const std::vector<std::string>& lines);
// startupDir/TAGLINES
std::string taglinesPath();
// The tag lines of TAGLINES; none when it is missing or unreadable.
std::vector<std::string> readTaglines();
// Adds the tag line to the end of TAGLINES (written whole, in UTF-8 in a
// UTF-8 locale), unless it holds it already.
TaglineKept keepTagline(const std::string& tagline);
// A line of the list chosen at random, from 0 to count - 1.
size_t randomTaglineIndex(size_t count);
// The list of tag lines with the highlight on the line start: true with
// the line taken by Enter, false on Esc (or with no lines).
bool pickTagline(const std::vector<std::string>& taglines, size_t start, std::string& chosen);

}  // namespace brindlex
