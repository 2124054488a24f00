#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "services/files.h"

namespace brindlex {

namespace {

// The mode the new file gets: the old file's, else what the umask allows.
mode_t newFileMode(const std::string& path) {
    struct stat old;
    if (stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Calls writeSome(from, wanted, done) until all size bytes are out; an
// interrupted call is made again. False when a write fails or takes none.
template <typename WriteSome>
bool putAll(const char* from, size_t size, WriteSome writeSome) {
    for (size_t done = 0; done < size;) {
        ssize_t put = writeSome(from + done, size - done, done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += size_t(put);
    }
    return true;
}

void syncDirectory(const char* directory) {
    const int fd = open(directory[0] ? directory : ".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool writeBuffer(int fd, const char* bytes, size_t size) {
    return putAll(bytes, size, [fd](const char* from, size_t wanted, size_t) { return write(fd, from, wanted); });
}

bool writeAt(int fd, uint64_t offset, const void* bytes, size_t size) {
    return putAll(static_cast<const char*>(bytes), size, [fd, offset](const char* from, size_t wanted, size_t done) {
        return pwrite(fd, from, wanted, static_cast<off_t>(offset + done));
    });
}

bool copyContents(int in, int out) {
    for (;;) {
        ssize_t copied = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (copied == 0) return true;
        if (copied > 0) continue;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
        break;
    }
    // No kernel copy between these files: copy through a buffer, on the
    // heap, so the stack of every copy does not reach its depth.
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t got = read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!writeBuffer(out, buffer.data(), size_t(got))) return false;
    }
}

bool replaceFileAtomically(const char* directory, const std::string& target, const uint8_t* bytes,
                           int size) {
    std::string temporary = target + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    bool ok = fchmod(fd, newFileMode(target)) == 0 && writeBuffer(fd, reinterpret_cast<const char*>(bytes), size_t(size)) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    syncDirectory(directory);
    return true;
}

}  // namespace brindlex
