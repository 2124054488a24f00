#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "services/files.h"

namespace brindlex {

// Read into the text itself, its room doubled as it fills: a buffer on the
// stack would leave its pages with the program for the rest of the run.
std::string readUpTo(int descriptor, size_t most) {
    constexpr size_t FIRST_ROOM = 4096;
    std::string bytes;
    size_t done = 0;
    while (done < most) {
        if (done == bytes.size()) bytes.resize(std::min(most, std::max(FIRST_ROOM, 2 * bytes.size())));
        ssize_t got = read(descriptor, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace brindlex
