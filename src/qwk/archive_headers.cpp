// The member lists of ARJ and LHA archives read from their headers, so
// that opening a packet runs no program just to learn its names and sizes.
// Anything out of the ordinary (paths, names beyond ASCII, volumes,
// extended name headers, damage) is left to 7z's listing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "qwk/archive_internal.h"

namespace brindlex {

namespace {

constexpr size_t ARJ_LONGEST_HEADER = 2600;
constexpr uint8_t ARJ_MAIN_HEADER = 2;
constexpr uint8_t ARJ_VOLUME_FLAG = 0x04;

uint32_t crc32Of(const unsigned char* bytes, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// A member name this reader vouches for: printable ASCII, no path.
bool isListableName(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c >= 0x7F || c == '/' || c == '\\') return false;
    return true;
}

struct ArchiveFile {
    int fd = -1;
    uint64_t size = 0;
    ~ArchiveFile() {
        if (fd >= 0) close(fd);
    }
    bool open(const std::string& path) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info;
        if (fd < 0 || fstat(fd, &info) != 0) return false;
        size = static_cast<uint64_t>(info.st_size);
        return true;
    }
    bool read(uint64_t offset, size_t count, std::string& out) const {
        return offset + count <= size && readArchiveBytes(fd, offset, count, out);
    }
};

// One ARJ header at offset: its basic header in basic, and where what
// follows it (the member's data) begins. False at the end marker too.
bool readArjHeader(const ArchiveFile& file, uint64_t& offset, std::string& basic, bool& atEnd) {
    std::string head;
    if (!file.read(offset, 4, head)) return false;
    auto bytes = reinterpret_cast<const unsigned char*>(head.data());
    if (bytes[0] != 0x60 || bytes[1] != 0xEA) return false;
    size_t size = little16(bytes + 2);
    atEnd = size == 0;
    if (atEnd) return true;
    if (size < 30 || size > ARJ_LONGEST_HEADER || !file.read(offset + 4, size + 4, basic)) return false;
    auto body = reinterpret_cast<const unsigned char*>(basic.data());
    if (crc32Of(body, size) != little32(body + size)) return false;
    offset += 4 + size + 4;
    // Extended headers, each with its size and a checksum, end at a size of 0.
    for (;;) {
        std::string extended;
        if (!file.read(offset, 2, extended)) return false;
        size_t extra = little16(reinterpret_cast<const unsigned char*>(extended.data()));
        offset += 2;
        if (extra == 0) break;
        offset += extra + 4;
    }
    basic.resize(size);
    return true;
}

bool readArjEntries(const ArchiveFile& file, std::vector<ArchiveEntry>& entries) {
    uint64_t offset = 0;
    std::string basic;
    bool atEnd = false;
    if (!readArjHeader(file, offset, basic, atEnd) || atEnd) return false;
    auto main = reinterpret_cast<const unsigned char*>(basic.data());
    if (main[6] != ARJ_MAIN_HEADER || (main[4] & ARJ_VOLUME_FLAG) != 0) return false;
    for (;;) {
        if (!readArjHeader(file, offset, basic, atEnd)) return false;
        if (atEnd) return true;
        auto header = reinterpret_cast<const unsigned char*>(basic.data());
        size_t nameAt = header[0];
        // Binary and text members only; no volumes.
        if (header[6] > 1 || (header[4] & ARJ_VOLUME_FLAG) != 0 || nameAt >= basic.size()) return false;
        std::string name = basic.c_str() + nameAt;
        if (!isListableName(name)) return false;
        entries.push_back(ArchiveEntry{name, little32(header + 16)});
        offset += little32(header + 12);
    }
}

// The extended headers after a level 1 header (counted in its packed size)
// from at to end: true when none of them renames the member or gives it a
// directory.
bool plainLevelOneExtensions(const ArchiveFile& file, uint64_t at, uint64_t end, size_t size) {
    while (size != 0) {
        std::string extension;
        if (size < 3 || at + size > end || !file.read(at, size, extension)) return false;
        uint8_t type = static_cast<uint8_t>(extension[0]);
        if (type == 0x01 || type == 0x02) return false;
        at += size;
        size = little16(reinterpret_cast<const unsigned char*>(extension.data()) + size - 2);
    }
    return true;
}

// LHA headers of levels 0 and 1 (level 2 is left to 7z); the end is a
// header size of 0.
bool readLhaEntries(const ArchiveFile& file, std::vector<ArchiveEntry>& entries) {
    uint64_t offset = 0;
    for (;;) {
        std::string head;
        if (!file.read(offset, 1, head)) return false;
        if (head[0] == 0) return true;
        if (!file.read(offset, 24, head)) return false;
        auto bytes = reinterpret_cast<const unsigned char*>(head.data());
        bool method = bytes[2] == '-' && bytes[3] == 'l' && (bytes[4] == 'h' || bytes[4] == 'z') && bytes[6] == '-';
        uint8_t level = bytes[20];
        if (!method || level > 1) return false;
        uint64_t packed = little32(bytes + 7);
        uint32_t original = little32(bytes + 11);
        size_t headerSize = bytes[0] + 2u;
        std::string header;
        if (headerSize < 24 || !file.read(offset, headerSize, header)) return false;
        auto all = reinterpret_cast<const unsigned char*>(header.data());
        unsigned sum = 0;
        for (size_t i = 2; i < headerSize; ++i) sum += all[i];
        size_t nameLength = all[21];
        if ((sum & 0xFF) != all[1] || 22 + nameLength + 2 > headerSize) return false;
        std::string name = header.substr(22, nameLength);
        if (!isListableName(name)) return false;
        if (level == 1 && !plainLevelOneExtensions(file, offset + headerSize, offset + headerSize + packed,
                                                    little16(all + headerSize - 2)))
            return false;
        entries.push_back(ArchiveEntry{name, original});
        offset += headerSize + packed;
    }
}

}  // namespace

bool readArchiveBytes(int fd, uint64_t offset, size_t size, std::string& out) {
    out.resize(size);
    return readAt(fd, offset, out.data(), size) == size;
}

bool readArchiveHeaders(const std::string& path, ArchiveKind kind, std::vector<ArchiveEntry>& entries) {
    entries.clear();
    ArchiveFile file;
    bool read = file.open(path) && (kind == ARCHIVE_ARJ   ? readArjEntries(file, entries)
                                    : kind == ARCHIVE_LHA ? readLhaEntries(file, entries)
                                                          : false);
    if (!read) entries.clear();
    return read;
}

}  // namespace brindlex
