// Writing the settings back to BRINDLEX.INI, never leaving a half-written file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "config/config.h"
#include "config/dialogs.h"
#include "ui/backend.h"
#include "ui/console.h"

namespace {

// The mode the new file gets: the old file's, else what the umask allows.
mode_t newFileMode(const std::string& path) {
    struct stat old;
    if (stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const uint8_t* bytes, int size) {
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<int>(written);
    }
    return true;
}

void syncDirectory(const char* directory) {
    const int fd = open(directory[0] ? directory : ".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Writes the bytes under a temporary name beside the target, then renames
// it over the target, so the old file stays whole until the new one is.
bool replaceFileAtomically(const char* directory, const std::string& target, const uint8_t* bytes,
                           int size) {
    std::string temporary = target + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    bool ok = fchmod(fd, newFileMode(target)) == 0 && writeAll(fd, bytes, size) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    syncDirectory(directory);
    return true;
}

}  // namespace

int saveConfig(const char* startupDir) {
    const bool leftShiftDown = (shiftState() & SHIFT_LEFT) != 0;
    uint8_t bytes[CONFIG_FILE_BYTES];
    encodeConfig(config(), leftShiftDown, bytes);
    if (!replaceFileAtomically(startupDir, configFilePath(startupDir), bytes,
                               CONFIG_FILE_BYTES)) {
        showFileError();
        return 0;
    }
    return 1;
}
