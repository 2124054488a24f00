/*
 * Finds and parses the HEADERS.DAT section of a message, given its header block. The first lookup
 * indexes the file into places ordered by block and leaves the descriptor open; later ones search
 * the places and read just the section they need. The session holds a single parsed section, so
 * looking up another block replaces it. Forgetting closes the descriptor and makes the next lookup
 * index again.
 */
#include "qwk/packet_messages.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "qwk/formats.h"
#include "qwk/member_file.h"
#include "qwk/session.h"
#include "qwk/work_directory.h"
#include "services/files.h"

namespace brindlex {

namespace {

// Most sections are far shorter than this: one read each.
constexpr size_t SECTION_FIRST_READ = 1024;
constexpr size_t INDEX_PIECE = 1024 * 1024;

// Reads stop at headers.size, which may be less than the file: with a size of 3000, asking 1024
// bytes at 2500 gives 500, and an offset past the size gives none.
size_t readHeadersAt(const HeadersFile& headers, uint64_t offset, std::string& bytes, size_t size) {
    size = static_cast<size_t>(std::min<uint64_t>(size, headers.size > offset ? headers.size - offset : 0));
    bytes.resize(size);
    const size_t done = readAt(headers.descriptor, offset, bytes.data(), size);
    bytes.resize(done);
    return done;
}

// The places of the sections, the file read a piece at a time.
void indexHeaders(Session& session, HeadersFile& headers) {
    // Set before the open, so a packet without the file is tried once and not at every message.
    headers.indexed = true;
    uint64_t fileSize = 0;
    headers.descriptor = openMemberDescriptor(workFilePath(session.workDir, "HEADERS.DAT"), "rb", &fileSize);
    if (headers.descriptor < 0) return;
    const uint64_t messages = messagesLength(session);
    // A MESSAGES.DAT of 10 KiB still allows 1 MiB here, one of 1 MiB allows 16 MiB.
    const uint64_t most = std::max(HEADERS_DAT_LEAST_BYTES, messages * HEADERS_DAT_PER_MESSAGES_BYTE);
    headers.size = std::min({fileSize, most, uint64_t{UINT32_MAX}});
    {
        std::string piece;
        headers.places = indexSections(headers.size, messages / QWK_BLOCK, INDEX_PIECE, [&](uint64_t offset, size_t size) {
            readHeadersAt(headers, offset, piece, size);
            return std::string_view(piece);
        });
    }
    // The pieces read and what the index grew through go back to the system.
    malloc_trim(0);
}

// The section at place, read and parsed; false when it holds no key.
bool readSection(HeadersFile& headers, const SectionPlace& place, HeaderSection& section) {
    std::string bytes;
    readHeadersAt(headers, place.start, bytes, SECTION_FIRST_READ);
    std::string_view lines = sectionLines(bytes);
    // A full first read that sectionLines takes whole may have cut the section short, so it is
    // read again from its start. Fewer bytes mean there was no more to read.
    if (lines.size() == bytes.size() && bytes.size() == SECTION_FIRST_READ) {
        readHeadersAt(headers, place.start, bytes, HEADERS_SECTION_MOST);
        lines = sectionLines(bytes);
    }
    return parseHeaderSection(lines, section);
}

}  // namespace

void forgetPacketMessages(PacketFiles& files) {
    HeadersFile& headers = files.headers;
    if (headers.descriptor >= 0) close(headers.descriptor);
    headers = HeadersFile{};
    files.walk = PacketWalk{};
}

const HeaderSection* headerSectionOf(Session& session, uint32_t block) {
    if (block < 2) return nullptr;
    HeadersFile& headers = session.model.files.headers;
    if (!headers.indexed) indexHeaders(session, headers);
    // A block that had no section is remembered as well, and costs no second search.
    if (headers.readBlock == block) return headers.readFound ? &headers.read : nullptr;
    auto found = std::lower_bound(headers.places.begin(), headers.places.end(), block,
                                  [](const SectionPlace& place, uint32_t wanted) { return place.block < wanted; });
    headers.readBlock = block;
    headers.readFound = found != headers.places.end() && found->block == block && readSection(headers, *found, headers.read);
    return headers.readFound ? &headers.read : nullptr;
}

}  // namespace brindlex
