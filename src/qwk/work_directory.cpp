/*
 * Builds paths to files of the work directory without touching the disk.
 */
#include "qwk/work_directory.h"

namespace brindlex {

std::string workFilePath(const std::string& workDir, const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    return workDir.empty() ? "" : workDir + "/" + name;
}

}  // namespace brindlex
