/*
 * Writes the open packet's message text out under a name the user confirms, converting it first if
 * that is still to be done. The source is opened before the target path is built, so the two can
 * be compared as files before the copy truncates anything.
 */
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "config/dialogs/dialogs.h"
#include "qwk/convert_text.h"
#include "qwk/member_file.h"
#include "qwk/packet.h"
#include "qwk/screens/session_access.h"
#include "qwk/screens/text_conversion.h"
#include "reader/export.h"
#include "services/files.h"

namespace brindlex {

namespace {

bool sameFile(FILE* file, const char* name) {
    struct stat source, target;
    // A target that does not exist yet fails stat and counts as different, so the copy goes ahead.
    if (fstat(fileno(file), &source) != 0 || stat(name, &target) != 0) return false;
    return source.st_dev == target.st_dev && source.st_ino == target.st_ino;
}

// Copies the open file to name; false when the copy could not be written.
bool copyTo(FILE* from, const char* name) {
    FILE* to = std::fopen(name, "wb");
    if (!to) return false;
    bool ok = copyContents(fileno(from), fileno(to));
    // fclose stands first so that it runs even after a failed copy, and its own failure counts
    // too.
    return std::fclose(to) == 0 && ok;
}

}  // namespace

void saveMessagesText() {
    if (!packetInfo().packetOpen) return;
    if (!packetInfo().textConverted && !convertToText()) return;
    char name[SAVE_NAME_BYTES];
    std::snprintf(name, sizeof name, "%s", proposedSaveName(TEXT_FILE_NAME).c_str());
    if (!askSaveName(name)) return;
    FILE* from = openMember(workPath(TEXT_FILE_NAME), "rb");
    if (!from) return showFileError();
    std::string target = fileInTarget(placedName(name).c_str(), TEXT_FILE_NAME);
    // Copying the file onto itself would only empty it.
    bool ok = sameFile(from, target.c_str()) || copyTo(from, target.c_str());
    std::fclose(from);
    if (!ok) showFileError();
}

}  // namespace brindlex
