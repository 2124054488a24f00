/*
 * Lists a ZIP archive without running a program. The end record, searched for from the back of the
 * file, says where the central directory lies; that directory is then read whole and walked entry
 * by entry. Anything doubtful makes readZipDirectory return false with no entries, and listArchive
 * then turns to the outside tools.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "qwk/archive_internal.h"

namespace brindlex {

namespace {

constexpr uint32_t END_SIGNATURE = 0x06054b50;
constexpr uint32_t ENTRY_SIGNATURE = 0x02014b50;
constexpr size_t END_RECORD = 22;
constexpr size_t ENTRY_RECORD = 46;
constexpr size_t LONGEST_COMMENT = 0xFFFF;

// The end-of-directory record: where the directory starts, its size and
// entry count. False for an archive this reader leaves to the tools (ZIP64,
// split archives).
bool findDirectory(int fd, uint64_t fileSize, uint64_t& offset, uint64_t& size, size_t& count) {
    if (fileSize < END_RECORD) return false;
    // The end record may be followed by a comment of up to 65535 bytes, so the last 65557 bytes
    // are enough to search.
    size_t tail = static_cast<size_t>(std::min<uint64_t>(fileSize, END_RECORD + LONGEST_COMMENT));
    std::string bytes;
    if (!readArchiveBytes(fd, fileSize - tail, tail, bytes)) return false;
    // Runs backwards from the last place a whole record fits: with a tail of 100 bytes, at goes
    // from 78 down to 0. The first signature met settles the answer.
    for (size_t at = tail - END_RECORD + 1; at-- > 0;) {
        auto record = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        if (little32(record) != END_SIGNATURE) continue;
        if (little16(record + 4) != 0 || little16(record + 6) != 0) return false;
        count = little16(record + 10);
        size = little32(record + 12);
        offset = little32(record + 16);
        // Fields filled with ones are how ZIP64 says that the real value is stored elsewhere.
        if (count == 0xFFFF || size == 0xFFFFFFFF || offset == 0xFFFFFFFF) return false;
        // Both values come from 32-bit fields, so the 64-bit sum cannot wrap. This also bounds the
        // later read by the file's size.
        return offset + size <= fileSize;
    }
    return false;
}

bool parseDirectory(const std::string& directory, size_t count, std::vector<ArchiveEntry>& entries) {
    auto bytes = reinterpret_cast<const unsigned char*>(directory.data());
    size_t at = 0;
    for (size_t i = 0; i < count; ++i) {
        // The length test has to come first, since little32 reads without checking bounds.
        if (at + ENTRY_RECORD > directory.size() || little32(bytes + at) != ENTRY_SIGNATURE) return false;
        uint32_t unpacked = little32(bytes + at + 24);
        size_t nameLength = little16(bytes + at + 28);
        // Name, extra field and comment follow the fixed 46 bytes. A 12-byte name with neither of
        // the others puts the next entry 58 bytes on.
        size_t rest = nameLength + little16(bytes + at + 30) + little16(bytes + at + 32);
        if (unpacked == 0xFFFFFFFF || at + ENTRY_RECORD + rest > directory.size()) return false;
        std::string name = directory.substr(at + ENTRY_RECORD, nameLength);
        // Names beyond ASCII may be translated by unzip; let it list them.
        for (unsigned char character : name)
            if (character >= 0x80) return false;
        entries.push_back(ArchiveEntry{name, unpacked});
        at += ENTRY_RECORD + rest;
    }
    return true;
}

}  // namespace

bool readZipDirectory(const std::string& path, std::vector<ArchiveEntry>& entries) {
    entries.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    uint64_t offset = 0, size = 0;
    size_t count = 0;
    std::string directory;
    bool read = fstat(fd, &info) == 0 && findDirectory(fd, static_cast<uint64_t>(info.st_size), offset, size, count) &&
                readArchiveBytes(fd, offset, static_cast<size_t>(size), directory) && parseDirectory(directory, count, entries);
    close(fd);
    // parseDirectory may have added entries before it met a bad one.
    if (!read) entries.clear();
    return read;
}

}  // namespace brindlex
