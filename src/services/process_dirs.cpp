/*
 * Holds the process-wide records, each built on first call and shared afterwards.
 */
#include "services/process_dirs.h"

namespace brindlex {

ProcessDirs& processDirs() {
    static ProcessDirs dirs;
    return dirs;
}

ExitCleanup& exitCleanup() {
    static ExitCleanup cleanup{0, -1, {}};
    return cleanup;
}

}  // namespace brindlex
