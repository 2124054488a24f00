// The settings the packet benchmarks run with: areas under one directory,
// ZIP, no updates, every conference.
#pragma once

#include <cstring>
#include <string>

#include "config/color_scheme.h"
#include "config/config.h"
#include "qwk/screens/session_access.h"

namespace brindlex {

inline void setBenchField(char* field, const std::string& text) {
    std::memset(field, 0, CONFIG_STRING_BYTES);
    std::strncpy(field, text.c_str(), CONFIG_STRING_BYTES - 1);
}

// A packet's files laid out in dir are the work directory's.
inline void useBenchWorkDirectory(const std::string& dir) {
    const size_t slash = dir.find_last_of('/');
    setBenchField(config().workArea, dir.substr(0, slash + 1));
    setBenchField(config().workDirName, dir.substr(slash + 1));
    packetSession().workDir = dir;
}

inline void useBenchSettings(const std::string& root, const std::string& download, const std::string& reply) {
    Config& settings = config();
    defaultConfig(settings, root.c_str());
    setBenchField(settings.downloadArea, download);
    setBenchField(settings.replyArea, reply);
    setBenchField(settings.workArea, root + "/");
    setBenchField(settings.workDirName, "BRDXTEMP");
    packetSession().workDir = root + "/BRDXTEMP";
    setBenchField(settings.packetExt, "QWK");
    settings.compression = COMPRESSION_PKZIP;
    settings.updateMode = UPDATE_NEVER;
    settings.conferenceScope = SCOPE_ALL_CONFERENCES;
    applyColorScheme();
}

}  // namespace brindlex
