#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "services/files.h"

namespace brindlex {

namespace {

// Calls readSome(into, wanted, done) until size bytes are in, the end of
// the file or a failure; an interrupted call is made again. How many came.
template <typename ReadSome>
size_t fillFrom(char* into, size_t size, ReadSome readSome) {
    size_t done = 0;
    while (done < size) {
        ssize_t got = readSome(into + done, size - done, done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

}  // namespace

// Read into the text itself, its room doubled as it fills: a buffer on the
// stack would leave its pages with the program for the rest of the run.
std::string readUpTo(int descriptor, size_t most) {
    constexpr size_t FIRST_ROOM = 4096;
    std::string bytes;
    size_t done = 0;
    while (done < most) {
        bytes.resize(std::min(most, std::max(FIRST_ROOM, 2 * bytes.size())));
        const size_t wanted = bytes.size() - done;
        const size_t got = fillFrom(bytes.data() + done, wanted,
                                    [descriptor](char* into, size_t size, size_t) { return read(descriptor, into, size); });
        done += got;
        if (got < wanted) break;
    }
    bytes.resize(done);
    return bytes;
}

size_t readAt(int descriptor, uint64_t offset, void* into, size_t size) {
    return fillFrom(static_cast<char*>(into), size, [descriptor, offset](char* at, size_t wanted, size_t done) {
        return pread(descriptor, at, wanted, static_cast<off_t>(offset + done));
    });
}

}  // namespace brindlex
