#include <sys/mman.h>

#include <cstdio>
#include <cstring>

#include "qwk/member_file.h"
#include "qwk/message_sources.h"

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

std::vector<WalkedMessage> walkMessageHeaders(const uint8_t* data, size_t size) {
    std::vector<WalkedMessage> walk;
    const uint64_t blocks = size / QWK_BLOCK;
    for (uint64_t block = 2; block <= blocks && block <= UINT32_MAX;) {
        QwkHeader header;
        std::memcpy(&header, data + (block - 1) * QWK_BLOCK, QWK_BLOCK);
        if (!looksLikeHeader(header)) break;
        walk.push_back({static_cast<uint32_t>(block), headerConference(header)});
        block += messageSpan(header);
    }
    return walk;
}

std::vector<WalkedMessage> walkMessagesFile() {
    FILE* messages = openMessagesFile("rb");
    if (!messages) return {};
    std::vector<WalkedMessage> walk;
    size_t size = static_cast<size_t>(fileLength(messages));
    // Mapped, only the pages that hold headers are ever read.
    void* mapped = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fileno(messages), 0) : MAP_FAILED;
    if (mapped != MAP_FAILED) {
        walk = walkMessageHeaders(static_cast<const uint8_t*>(mapped), size);
        munmap(mapped, size);
    }
    std::fclose(messages);
    return walk;
}

std::map<int, uint32_t> walkedCounts(const std::vector<WalkedMessage>& walk) {
    std::map<int, uint32_t> counts;
    for (const WalkedMessage& message : walk) ++counts[message.conference];
    return counts;
}
