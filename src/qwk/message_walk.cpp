#include <malloc.h>

#include <cstring>

#include "qwk/member_file.h"
#include "qwk/message_sources.h"
#include "qwk/session.h"

namespace brindlex {

namespace {

constexpr uint8_t INACTIVE_FLAG = 0xE2;

// A block count of digits padded with blanks, as every header carries.
bool isDecimalField(const char* field, int size) {
    int i = 0;
    while (i < size && field[i] == ' ') ++i;
    int digits = 0;
    while (i < size && field[i] >= '0' && field[i] <= '9') ++i, ++digits;
    while (i < size && field[i] == ' ') ++i;
    return digits > 0 && i == size;
}

}  // namespace

bool looksLikeHeader(const QwkHeader& header) {
    if (header.activeFlag == QWK_ACTIVE || header.activeFlag == INACTIVE_FLAG) return true;
    return isDecimalField(header.blockCount, sizeof header.blockCount);
}

uint32_t messageSpan(const QwkHeader& header) {
    long count = fieldNumber(header.blockCount, sizeof header.blockCount);
    return count < 1 ? 1 : static_cast<uint32_t>(count);
}

namespace {

// Header after header from block 2, each next one after the blocks of the
// one before, up to the first block that is missing or no header.
template <typename HeaderAt>
std::vector<WalkedMessage> walkHeaders(uint64_t blocks, HeaderAt headerAt) {
    std::vector<WalkedMessage> walk;
    for (uint64_t block = 2; block <= blocks && block <= UINT32_MAX;) {
        const QwkHeader* header = headerAt(block);
        if (!header || !looksLikeHeader(*header)) break;
        walk.push_back({static_cast<uint32_t>(block), headerConference(*header)});
        block += messageSpan(*header);
    }
    walk.shrink_to_fit();
    return walk;
}

}  // namespace

std::vector<WalkedMessage> walkMessageHeaders(const uint8_t* data, size_t size) {
    QwkHeader header;
    return walkHeaders(size / QWK_BLOCK, [&](uint64_t block) {
        std::memcpy(&header, data + (block - 1) * QWK_BLOCK, QWK_BLOCK);
        return &header;
    });
}

const std::vector<WalkedMessage>& packetWalk(Session& session) {
    PacketWalk& kept = session.model.files.walk;
    if (kept.made) return kept.messages;
    MessagesWindow window;
    kept.messages = walkHeaders(messagesLength(session) / QWK_BLOCK,
                                [&](uint64_t block) { return headerThrough(session, window, block); });
    kept.made = true;
    // What the walk grew through goes back to the system.
    malloc_trim(0);
    return kept.messages;
}

std::map<int, uint32_t> walkedCounts(const std::vector<WalkedMessage>& walk) {
    std::map<int, uint32_t> counts;
    for (const WalkedMessage& message : walk) ++counts[message.conference];
    return counts;
}

}  // namespace brindlex
