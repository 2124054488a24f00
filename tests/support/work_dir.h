// Tests that lay out a packet's files in a directory of their own make it
// the work directory the program reaches them in.
#pragma once

#include <cstdio>
#include <string>

#include "config/config.h"
#include "qwk/screens/session_access.h"

namespace brindlex {

inline void useAsWorkDirectory(const std::string& dir) {
    const size_t slash = dir.find_last_of('/');
    std::snprintf(config().workArea, sizeof config().workArea, "%s", dir.substr(0, slash + 1).c_str());
    std::snprintf(config().workDirName, sizeof config().workDirName, "%s", dir.substr(slash + 1).c_str());
    packetSession().workDir = dir;
}

}  // namespace brindlex
