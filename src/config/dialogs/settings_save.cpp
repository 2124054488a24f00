// Configure, Save: the settings written back, or the box that says why not.
#include "config/config.h"
#include "config/dialogs/dialogs.h"
#include "ui/backend.h"
#include "ui/console.h"

namespace brindlex {

bool saveSettings(const char* startupDir) {
    const bool leftShiftDown = (shiftState() & SHIFT_LEFT) != 0;
    if (saveConfig(startupDir, leftShiftDown)) return true;
    showFileError();
    return false;
}

}  // namespace brindlex
