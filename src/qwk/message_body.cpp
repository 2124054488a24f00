/*
 * Limits the text size a header claims to what the file holds, then reads that much or less.
 */
#include "qwk/message_body.h"

#include <algorithm>

#include "qwk/member_file.h"

namespace brindlex {

uint64_t textBlocksInFile(const QwkHeader& header, uint32_t block, uint64_t fileBytes) {
    long claimed = fieldNumber(header.blockCount, sizeof header.blockCount) - 1;
    uint64_t available = fileBytes / QWK_BLOCK;
    if (claimed <= 0 || available <= block) return 0;
    return std::min<uint64_t>(static_cast<uint64_t>(claimed), available - block);
}

std::string readMessageBody(Session& session, const QwkHeader& header, uint32_t block, size_t mostBytes) {
    if (block < 1) return {};
    uint64_t bytes = textBlocksInFile(header, block, messagesLength(session)) * QWK_BLOCK;
    std::string body(static_cast<size_t>(std::min<uint64_t>(bytes, mostBytes)), '\0');
    // Blocks count from 1, so block * QWK_BLOCK is the byte just after the header, where the text
    // begins; a short read shrinks the body to match.
    body.resize(readMessagesAt(session, static_cast<uint64_t>(block) * QWK_BLOCK, body.data(), body.size()));
    return body;
}

}  // namespace brindlex
