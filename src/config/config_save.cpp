// Writing the settings back to BRINDLEX.INI, never leaving a half-written file.
#include <string>

#include "config/config.h"
#include "config/dialogs.h"
#include "services/files.h"
#include "ui/backend.h"
#include "ui/console.h"

bool saveConfig(const char* startupDir) {
    const bool leftShiftDown = (shiftState() & SHIFT_LEFT) != 0;
    uint8_t bytes[CONFIG_FILE_BYTES];
    encodeConfig(config(), leftShiftDown, bytes);
    if (!replaceFileAtomically(startupDir, configFilePath(startupDir), bytes,
                               CONFIG_FILE_BYTES)) {
        showFileError();
        return false;
    }
    return true;
}
