// A message the reply file could not take is never lost with MESSAGE.XXX,
// which the next message overwrites and the close deletes: its text is
// copied into the save area, and the user may store it again once there is
// room.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "composer/compose.h"
#include "composer/work_file.h"
#include "config/config.h"
#include "config/dialogs/dialog_frame.h"
#include "qwk/screens/session_access.h"
#include "qwk/work_directory.h"
#include "services/files.h"
#include "services/process_dirs.h"
#include "ui/keys.h"

namespace brindlex {

namespace {

std::string unsentName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "UNSENT%02d.TXT", number);
    return name;
}

// Copies MESSAGE.XXX to path, which must not exist yet; false with errno set.
bool copyNew(const std::string& path) {
    int in = open(workPath(MESSAGE_TEXT_FILE).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    int out = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        int error = errno;
        close(in);
        errno = error;
        return false;
    }
    bool copied = copyContents(in, out) && fsync(out) == 0;
    int error = errno;
    copied = close(out) == 0 && copied;
    close(in);
    if (copied) return true;
    unlink(path.c_str());
    errno = error ? error : EIO;
    return false;
}

bool isOutOfRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// Keeps MESSAGE.XXX at path, which must not exist yet: a copy, or, on a
// disk with no room for one, a second name of the same file, which needs
// none. That is safe: once a message is stored or left unsent, the next
// one replaces MESSAGE.XXX and never rewrites it. False with errno set.
bool keepNew(const std::string& path) {
    if (copyNew(path)) return true;
    const int error = errno;
    if (isOutOfRoom(error) && link(workPath(MESSAGE_TEXT_FILE).c_str(), path.c_str()) == 0) return true;
    errno = error;
    return false;
}

const char* storeFailureText(StoreResult result) {
    switch (result) {
        case STORE_TEXT_UNREADABLE: return "The message could not be stored: MESSAGE.XXX cannot be\n\rread.";
        case STORE_TEXT_UNWRITABLE: return "The message could not be stored: the tag line could not\n\rbe added.";
        case STORE_BLOCKS_UNWRITABLE: return "The message could not be stored: MESSAGE.YYY could not\n\rbe written.";
        default: break;
    }
    return "The message could not be added to the reply file: the\n\rdisk may be full or the work directory read-only.";
}

}  // namespace

std::string keepUnsentText(std::string& problem) {
    const std::string area = areaDirectory(config().saveArea, startupDir());
    for (int number = 1; number <= UNSENT_NAMES; ++number) {
        std::string path = area + unsentName(number);
        if (keepNew(path)) return path;
        if (errno != EEXIST) {
            problem = std::strerror(errno);
            if (errno == ENOSPC) problem = "the disk is full";
            return "";
        }
    }
    problem = "UNSENT01.TXT to " + unsentName(UNSENT_NAMES) + " are all taken";
    return "";
}

bool askStoreAgain(StoreResult result, const std::string& keptAs, const std::string& problem) {
    std::string text = storeFailureText(result);
    text += keptAs.empty() ? "\n\r" + wrapText("Its text could not be kept in the save area: " + problem + ".")
                           : "\n\rIts text is kept, until it is stored, as\n\r" + wrapText(keptAs);
    text += "\n\n\rThe messages stored before are kept.";
    const char* keys = "Make room, then press Enter to store it again;\n\rEsc leaves it unsent.";
    return askProblemNotice("Reply File", text.c_str(), keys) == KEY_ENTER;
}

}  // namespace brindlex
