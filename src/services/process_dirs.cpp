#include "services/process_dirs.h"

ProcessDirs& processDirs() {
    static ProcessDirs dirs;
    return dirs;
}
