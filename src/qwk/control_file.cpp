#include "qwk/control_file.h"

#include <climits>
#include <cstdlib>

#include "services/text_field.h"

namespace brindlex {

namespace {

// Holds a reference, so the vector must outlive the reader.
struct LineReader {
    const std::vector<std::string>& lines;
    size_t next = 0;
    bool atEnd() const { return next >= lines.size(); }
    // The next line with trailing white space removed; empty past the end.
    std::string take() { return atEnd() ? std::string() : trimTrailingSpace(lines[next++]); }
};

// A board identifier becomes part of file names: nothing in it may lead
// out of the directory.
std::string fileSafe(std::string text) {
    // "../A" becomes ".._A" here and "_._A" after the dot test below.
    for (char& c : text) {
        // Where char is signed, bytes from 0x80 up would compare as less than 0x20; the cast keeps
        // accented letters from being replaced.
        unsigned char byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) c = '_';
    }
    // A leading dot would hide the reply packet named after it.
    if (!text.empty() && text[0] == '.') text[0] = '_';
    return text;
}

// The value as "%d" reads it: leading white space and a sign allowed.
bool convertsAsNumber(const std::string& line, int& value) {
    const char* start = line.c_str();
    char* end = nullptr;
    long parsed = std::strtol(start, &end, 10);
    // No digits: value keeps what the caller put there. Text after the digits is ignored, so "12
    // Main" gives 12.
    if (end == start) return false;
    if (parsed > INT_MAX) parsed = INT_MAX;
    if (parsed < INT_MIN) parsed = INT_MIN;
    value = int(parsed);
    return true;
}

int16_t clampToInt16(long value) {
    if (value > INT16_MAX) return INT16_MAX;
    if (value < INT16_MIN) return INT16_MIN;
    return int16_t(value);
}

void readHeaderLines(LineReader& reader, PacketInfo& info) {
    copyText(info.bbsName, reader.take());
    std::string location = reader.take();
    copyText(info.bbsLocation, location.empty() ? std::string("Not provided.") : location);
    copyText(info.bbsPhone, reader.take());
    std::string sysop = reader.take();
    copyText(info.sysopName, trimTrailingSpace(sysop.substr(0, sysop.find(','))));
    std::string idLine = reader.take();
    size_t comma = idLine.find(',');
    // "12345,MYBBS" gives "MYBBS"; a line without a comma gives an empty identifier.
    copyText(info.bbsId, comma == std::string::npos ? std::string() : fileSafe(idLine.substr(comma + 1)));
    std::string stamp = reader.take();
    // In "01-02-1994,12:34:56" the date is characters 0 to 9 and the time starts at 11, past the
    // separator. The length test matters because substr throws when its start lies beyond the end.
    copyText(info.packetDate, stamp.substr(0, 10));
    copyText(info.packetTime, stamp.size() > 11 ? stamp.substr(11, 8) : std::string());
    copyText(info.userName, reader.take());
    for (int line = 8; line <= 10; ++line) reader.take();
    int declared = 0;
    convertsAsNumber(reader.take(), declared);
    info.declaredConferences = clampToInt16(long(declared) + 1);
}

void addConference(ControlConferences& conferences, int number, const std::string& nameLine,
                   const KeepConference& keep) {
    ++conferences.listed;
    // A header holds its conference in 16 unsigned bits: no message can be
    // in any other number, and a reply to one would reach a wrong conference.
    bool fitsHeader = number >= 0 && number <= UINT16_MAX;
    if (!fitsHeader || (keep && !keep(number))) {
        ++conferences.dropped;
        return;
    }
    size_t first = nameLine.find_first_not_of(" \t");
    conferences.entries.push_back({number, first == std::string::npos ? std::string() : nameLine.substr(first)});
}

}  // namespace

ControlStatus parseControlText(const std::string& text, PacketInfo& info, ControlConferences& conferences,
                               const KeepConference& keep) {
    std::vector<std::string> lines = splitDosTextLines(text, CONTROL_LINE_CHARS);
    LineReader reader{lines};
    conferences = ControlConferences{};
    readHeaderLines(reader, info);

    std::string line;
    for (;;) {
        if (reader.atEnd()) {
            line.clear();
            break;
        }
        line = reader.take();
        int number = 0;
        if (line.empty() || !convertsAsNumber(line, number)) break;
        if (reader.atEnd()) return CONTROL_CORRUPTED;
        addConference(conferences, number, reader.take(), keep);
    }
    copyText(info.welcomeFile, line);
    copyText(info.newsFile, reader.take());
    copyText(info.goodbyeFile, reader.take());
    return CONTROL_OK;
}

ControlStatus readControlFile(const std::string& path, PacketInfo& info, ControlConferences& conferences,
                              const KeepConference& keep) {
    std::string text;
    if (!readWholeFile(path, text)) return CONTROL_MISSING;
    return parseControlText(text, info, conferences, keep);
}

}  // namespace brindlex
