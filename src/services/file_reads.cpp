#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "services/files.h"

std::string readUpTo(int descriptor, size_t most) {
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < most) {
        ssize_t got = read(descriptor, buffer, std::min(sizeof buffer, most - bytes.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}
