/*
 * Reads DOOR.ID afresh on each call, breaks it into pieces of bounded length and tests how each
 * piece begins. Both public functions get their pieces from the same reader, keep no state between
 * calls and may be called in either order.
 */
#include "qwk/door_id.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "qwk/control_file.h"
#include "qwk/packet.h"
#include "services/files.h"
#include "services/text_field.h"

namespace brindlex {

namespace {

constexpr const char* DOOR_FILE = "DOOR.ID";

// The lines of DOOR.ID, a line longer than the limit taken as several
// lines of at most DOOR_LINE_CHARS characters. False when there is none.
bool readDoorLines(const std::string& workDir, std::vector<std::string>& pieces) {
    std::string path = memberPath(workDir, DOOR_FILE);
    std::vector<std::string> lines;
    // INT_MAX keeps the splitter from cutting lines, so the loop below still has the tail to
    // split.
    if (path.empty() || !readDosTextLines(path, INT_MAX, lines)) return false;
    for (const std::string& line : lines) {
        // An empty line never enters the loop below, so it is added here.
        if (line.empty()) pieces.push_back(line);
        // A line of 200 characters gives pieces of 79, 79 and 42.
        for (size_t at = 0; at < line.size(); at += DOOR_LINE_CHARS) pieces.push_back(line.substr(at, DOOR_LINE_CHARS));
    }
    return true;
}

}  // namespace

int16_t detectLakotaDoor(const std::string& workDir) {
    std::vector<std::string> lines;
    if (!readDoorLines(workDir, lines)) return 0;
    int16_t count = 0;
    for (const std::string& line : lines)
        if (startsWith(line, "DOOR=LAKOTA")) ++count;
    return count;
}

int16_t readControlInfo(const std::string& workDir, PacketInfo& info) {
    // Emptied before the file is read, so a missing DOOR.ID leaves no earlier name behind.
    info.controlName[0] = '\0';
    std::vector<std::string> lines;
    if (!readDoorLines(workDir, lines)) return 0;
    int16_t types = 0;
    for (const std::string& line : lines) {
        // One DROP line and one ADD line together give 3.
        if (startsWith(line, "CONTROLTYPE=DROP")) types += 1;
        if (startsWith(line, "CONTROLTYPE=ADD")) types += 2;
        if (!startsWith(line, "CONTROLNAME=")) continue;
        static_assert(sizeof info.controlName == CONTROL_NAME_CHARS + 1, "longer names are cut");
        copyText(info.controlName, trimTrailingSpace(line.substr(std::strlen("CONTROLNAME="))));
    }
    return types;
}

}  // namespace brindlex
