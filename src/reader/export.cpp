/*
 * Builds a plain-text copy of the message on the screen and writes it under a name the user
 * confirms. exportMessage drives the rest: it proposes a name from the save area and a running
 * counter, asks in the dialog, turns the answer into a path, writes or appends the text, and then
 * moves the counter on. The text is read from the message index and the message lines, so both
 * must already be loaded for the message passed in.
 */
#include "reader/export.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/color_scheme.h"
#include "config/config.h"
#include "config/dialogs/dialog_frame.h"
#include "config/dialogs/dialogs.h"
#include "qwk/control_file.h"
#include "qwk/long_fields.h"
#include "qwk/member_file.h"
#include "qwk/message_index.h"
#include "qwk/packet.h"
#include "qwk/screens/session_access.h"
#include "reader/reader_screen.h"
#include "services/files.h"
#include "services/process_dirs.h"
#include "ui/console.h"
#include "ui/entry.h"
#include "ui/events.h"
#include "ui/window.h"

namespace brindlex {

namespace {

const std::string RULE = "\n" + std::string(70, '-') + "\n";

template <size_t N>
std::string untrimmedField(const char (&field)[N]) {
    return fieldText(field, static_cast<int>(N));
}

enum ExportWrite { EXPORT_WRITTEN, EXPORT_NOT_OPENED, EXPORT_WRITE_FAILED };

// A write that fails part-way (a full disk) is undone, so the user never
// trusts a cut copy: an appended file goes back to its length before, a new
// one is removed.
ExportWrite writeTextFile(const char* name, const std::string& text, bool append) {
    if (name[0] == '\0') return EXPORT_NOT_OPENED;
    FILE* file = std::fopen(name, append ? "ab" : "wb");
    if (!file) return EXPORT_NOT_OPENED;
    // This length is what the undo cuts back to. The seek is needed because the position right
    // after opening with "ab" need not be the end of the file.
    long before = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : 0;
    bool written = writeBytes(file, dosText(text));
    // closeChecked stands first so that a failed write cannot short-circuit past it and leave the
    // file open. Buffered bytes may fail as late as the close, so both results count.
    if (closeChecked(file) && written) return EXPORT_WRITTEN;
    if (append) {
        truncate(name, before);
    } else {
        std::remove(name);
    }
    return EXPORT_WRITE_FAILED;
}

// The export file's text, "\n" line ends (written as CR LF).
std::string exportText(MessageRef message) {
    const PacketInfo& info = packetInfo();
    const QwkHeader header = messageHeader(packetSession(), message.position);
    const uint32_t block = messageIndex().entries[static_cast<size_t>(message.position)].block;
    const LongFields fields = shownLongFields(packetSession(), header, block);
    std::string text = RULE + boardLines(info);
    text += "      Message To: " + fields.to;
    text += "\n    Message From: " + fields.from;
    text += "\n         Subject: " + fields.subject;
    text += "\n      Conference: " + conferenceLabel(message.conference, header);
    text += "\n       Message #: " + untrimmedField(header.msgNumber);
    text += "      Refr #: " + untrimmedField(header.refNumber);
    text += "\n            Time: " + untrimmedField(header.time);
    text += "        Date: " + untrimmedField(header.date);
    text += RULE;
    // The body comes from the lines split for the screen, so the copy has the reader's line
    // breaks.
    const MessageLines& lines = messageLines();
    for (int i = 0; i < lines.lineCount; ++i) {
        text += messageLine(lines, i);
        text += '\n';
    }
    return text;
}

}  // namespace

int16_t& exportCounter() {
    static int16_t counter = 0;
    return counter;
}

namespace {

// Pads to three digits: 7 gives MESSAGE.007. The longest int16_t, -32768, needs 15 of the 16 bytes
// with its terminator.
std::string exportFileName() {
    char name[16];
    std::snprintf(name, sizeof name, "MESSAGE.%03i", static_cast<int>(exportCounter()));
    return name;
}

}  // namespace

// The strict comparison keeps a byte for the terminator: with an 11-character file name, an area
// of 69 characters fits and one of 70 is returned alone.
std::string proposedSaveName(const std::string& fileName) {
    std::string area = config().saveArea;
    if (area.size() + fileName.size() < SAVE_NAME_BYTES) return area + fileName;
    return area.substr(0, SAVE_NAME_BYTES - 1);
}

std::string fileInTarget(const char* name, const std::string& fileName) {
    if (name[0] == '\0' || !isDirectory(name)) return name;
    std::string directory = name;
    if (directory.back() != '/') directory += '/';
    return directory + fileName;
}

std::string proposedExportName() { return proposedSaveName(exportFileName()); }

// An empty name stays empty, so that writeTextFile refuses it instead of fileInTarget adding a
// file name to the save area.
std::string placedName(const char* name) {
    if (name[0] == '\0' || name[0] == '/') return name;
    return areaDirectory(config().saveArea, startupDir()) + name;
}

void advanceExportCounter(const char* confirmedName) {
    size_t length = std::strlen(confirmedName);
    if (length < 3) return;
    const char* ending = confirmedName + length - 3;
    int16_t& counter = exportCounter();
    if (std::atoi(ending) == counter) {
        ++counter;
        return;
    }
    // isdigit is undefined for negative values, which bytes above 127 are where char is signed.
    bool allDigits = std::isdigit(static_cast<unsigned char>(ending[0])) &&
                     std::isdigit(static_cast<unsigned char>(ending[1])) &&
                     std::isdigit(static_cast<unsigned char>(ending[2]));
    if (allDigits) counter = static_cast<int16_t>(std::atoi(ending) + 1);
}

// A cancel, a file that does not open and a failed write return before the counter moves, so the
// next export proposes the same number.
bool exportMessage(MessageRef message, bool append) {
    char name[SAVE_NAME_BYTES];
    std::snprintf(name, sizeof name, "%s", proposedExportName().c_str());
    if (!askSaveName(name)) return false;
    std::string target = fileInTarget(placedName(name).c_str(), exportFileName());
    ExportWrite written = writeTextFile(target.c_str(), exportText(message), append);
    if (written == EXPORT_WRITE_FAILED) showFileError();
    if (written != EXPORT_WRITTEN) return false;
    // Uses the final path, since a confirmed directory does not itself carry the export number.
    advanceExportCounter(target.c_str());
    return true;
}

bool askSaveName(char* name) {
    const ColorScheme& colors = colorScheme();
    const TextWindow box = dialogWindow({6, 6, 73, 12, colors.yellow, colors.lightGray, 0, "Save Text",
                                         colors.blackOnWhite, "\n\r     Save Text as...\n\n\r Enter filename..."});
    OpenDialog dialog;
    if (!openDialogWindow(dialog, box)) return false;
    // File names keep their case on this system.
    EntryField field = dialogField(5, 24, 38, ENTRY_LONG, SAVE_NAME_BYTES - 1);
    prefillEntryField(field, name);
    // The entry gets a buffer of its own, so name is overwritten after acceptance and not while
    // the user types.
    char typed[SAVE_NAME_BYTES];
    bool accepted = editEntryField(field, typed);
    closeDialog(dialog);
    if (!accepted) return false;
    std::snprintf(name, SAVE_NAME_BYTES, "%s", typed);
    return true;
}

}  // namespace brindlex
