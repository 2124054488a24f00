#include "qwk/work_directory.h"

#include "services/files.h"

namespace brindlex {

std::string workDirectoryOf(const Config& settings, const std::string& startupDir) {
    // The work directory is emptied file by file: it has to be a directory
    // of its own inside workArea, never workArea itself or a place above it.
    if (!isPlainFileName(settings.workDirName)) return "";
    std::string dir = std::string(settings.workArea) + settings.workDirName;
    // A work area too long to be anchored when read stays relative: it
    // means the start-up directory, where the settings live.
    if (dir[0] != '/') dir = startupDir + "/" + dir;
    return dir;
}

std::string workFilePath(const std::string& workDir, const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    return workDir.empty() ? "" : workDir + "/" + name;
}

}  // namespace brindlex
