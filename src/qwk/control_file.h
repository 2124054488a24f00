// CONTROL.DAT, the packet's control file, and the small DOS text files
// (DOOR.ID) read line by line. Reading is pure: the functions fill records
// and return a status; the caller decides what to show.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "qwk/packet.h"

namespace brindlex {

constexpr int CONTROL_LINE_CHARS = 127;
constexpr int DOOR_ID_LINE_CHARS = 79;
constexpr char DOS_END_OF_FILE = 0x1A;  // Ctrl-Z

enum ControlStatus : int16_t {
    CONTROL_OK = 0,
    CONTROL_MISSING = 2,    // the file cannot be opened
    CONTROL_CORRUPTED = 3,  // a conference number line without a name line
};

struct ControlConference {
    int32_t number;    // 0 to 65535, the range of a header's conference field
    std::string name;  // the whole name line, leading white space skipped
};

struct ControlConferences {
    std::vector<ControlConference> entries;  // the pairs kept, in file order
    int32_t listed = 0;   // pairs read in the file, kept or not
    int32_t dropped = 0;  // pairs the keep test refused or whose number no header can hold
};

// Decides whether a conference pair enters the table (the conference
// scope); null keeps every pair.
using KeepConference = std::function<bool(int number)>;

// control_file.cpp
// Reads CONTROL.DAT into info (bbsName .. declaredConferences and the three
// screen file names; the other fields are left alone) and the conference
// pairs into conferences. Lines past the end of the file read as empty.
ControlStatus readControlFile(const std::string& path, PacketInfo& info, ControlConferences& conferences,
                              const KeepConference& keep = nullptr);
// The same on the file's bytes.
ControlStatus parseControlText(const std::string& text, PacketInfo& info, ControlConferences& conferences,
                               const KeepConference& keep = nullptr);

// dos_text.cpp
// The file's bytes; false when it cannot be opened.
bool readWholeFile(const std::string& path, std::string& text);
// The lines of a DOS text file: CR dropped, Ctrl-Z ends the file, each line
// cut to maxChars characters (the rest of the line is skipped), the trailing
// line feed removed but other trailing white space kept. False when the file
// cannot be opened.
bool readDosTextLines(const std::string& path, int maxChars, std::vector<std::string>& lines);
std::vector<std::string> splitDosTextLines(const std::string& text, int maxChars);
// What text-mode reading gives of the bytes: CR dropped, a Ctrl-Z ends it.
std::string textOfDosFile(const std::string& bytes);
// Text as it reaches a DOS text file: every "\n" becomes CR LF.
std::string dosText(const std::string& text);
// Trailing blanks, tabs, carriage returns and line feeds removed.
std::string trimTrailingSpace(const std::string& text);

}  // namespace brindlex
