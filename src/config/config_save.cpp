// Writing the settings back to BRINDLEX.INI, never leaving a half-written file.
#include <string>

#include "config/config.h"
#include "services/files.h"

namespace brindlex {

bool saveConfig(const char* startupDir, bool fxVariant) {
    uint8_t bytes[CONFIG_FILE_BYTES];
    encodeConfig(config(), fxVariant, bytes);
    return replaceFileAtomically(startupDir, configFilePath(startupDir), bytes, CONFIG_FILE_BYTES);
}

}  // namespace brindlex
