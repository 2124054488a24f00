// What the fuzz programs share: a private work directory for the parsers
// that read their member files from the work directory.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/config.h"
#include "qwk/screens/session_access.h"

namespace brindlex {

// Makes a fresh directory under $TMPDIR (or /tmp) the work directory of the
// settings, and the current one for writeMember, once per run of the fuzz
// program.
inline void enterFuzzWorkDir() {
    static bool entered = false;
    if (entered) return;
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/brx-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
        std::perror("brx-fuzz work directory");
        std::abort();
    }
    const size_t slash = pattern.find_last_of('/');
    std::snprintf(config().workArea, sizeof config().workArea, "%s", pattern.substr(0, slash + 1).c_str());
    std::snprintf(config().workDirName, sizeof config().workDirName, "%s", pattern.substr(slash + 1).c_str());
    packetSession().workDir = pattern;
    entered = true;
}

// Writes the bytes as a file of the current directory.
inline void writeMember(const char* name, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(name, "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

inline std::string bytesOf(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace brindlex
