#include "qwk/work_directory.h"

#include "config/config.h"
#include "services/files.h"

std::string workDirectory() {
    // The work directory is emptied file by file: it has to be a directory
    // of its own inside workArea, never workArea itself or a place above it.
    if (!isPlainFileName(config().workDirName)) return "";
    return std::string(config().workArea) + config().workDirName;
}
