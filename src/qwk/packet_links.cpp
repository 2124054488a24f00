#include "qwk/packet_links.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "qwk/kludge_lines.h"
#include "qwk/long_fields.h"
#include "qwk/member_file.h"
#include "qwk/message_body.h"
#include "qwk/message_sources.h"
#include "qwk/packet.h"
#include "qwk/packet_messages.h"
#include "qwk/packet_model.h"
#include "services/files.h"

namespace {

// The bytes read of each message: its header and the top of its text,
// where the kludge lines stand; a top of only kludge lines is read again
// as far as they may go.
constexpr size_t TOP_BYTES = 1024;
// A reply file larger than this is no file the composer wrote.
constexpr size_t REPLY_FILE_MOST = 64 * 1024 * 1024;

uint32_t numberOf(const char* field, int size) {
    long number = fieldNumber(field, size);
    return number > 0 && number <= static_cast<long>(UINT32_MAX) ? static_cast<uint32_t>(number) : 0;
}

// The ids a message gives: HEADERS.DAT's first, else its kludge lines.
MessageLink linkAt(const QwkHeader& header, uint32_t block, std::string_view top) {
    const HeaderSection* section = headerSectionOf(block);
    MessageText text;
    if (startsWithKludgeLine(top)) {
        text = decodeMessageText(top, sectionCharset(section));
        // Kludge lines up to the end of what was read may go on beyond it.
        if (text.lines.empty() && top.size() == TOP_BYTES)
            text = decodeMessageText(readMessageBody(header, block, BODY_TOP_BYTES), sectionCharset(section));
    }
    LongFields fields = chooseLongFields(header, section, text);
    return linkOf(header, fields.messageId, fields.inReplyTo);
}

// The links of every message of the conference, MESSAGES.DAT read front
// to back in large reads.
ConferenceLinks gatherLinks(int conference) {
    ConferenceLinks gathered;
    gathered.conference = conference;
    constexpr size_t WINDOW = 1024 * 1024;
    std::vector<uint8_t> window(WINDOW);
    uint64_t windowAt = 0;
    size_t windowSize = 0;
    const uint64_t fileBytes = messagesLength();
    for (const WalkedMessage& walked : packetWalk()) {
        if (walked.conference != conference) continue;
        const uint64_t from = static_cast<uint64_t>(walked.block - 1) * QWK_BLOCK;
        const uint64_t wanted = std::min<uint64_t>(from + QWK_BLOCK + TOP_BYTES, fileBytes);
        if (from < windowAt || wanted > windowAt + windowSize) {
            windowAt = from;
            windowSize = readMessagesAt(from, window.data(), WINDOW);
        }
        if (from + QWK_BLOCK > windowAt + windowSize) continue;
        QwkHeader header;
        const uint8_t* at = window.data() + (from - windowAt);
        std::memcpy(&header, at, QWK_BLOCK);
        uint64_t textBytes = textBlocksInFile(header, walked.block, fileBytes) * QWK_BLOCK;
        size_t topSize = static_cast<size_t>(std::min<uint64_t>({textBytes, TOP_BYTES, windowAt + windowSize - from - QWK_BLOCK}));
        std::string_view top(reinterpret_cast<const char*>(at + QWK_BLOCK), topSize);
        gathered.links.push_back(linkAt(header, walked.block, top));
        gathered.blocks.push_back(walked.block);
    }
    return gathered;
}

// The replies stored so far in the reply file, those of the conference.
std::vector<QwkHeader> storedReplies(int conference) {
    std::vector<QwkHeader> replies;
    const std::string name = std::string(packetInfo().bbsId) + ".MSG";
    int descriptor = openMemberDescriptor(name.c_str(), "rb", nullptr);
    if (descriptor < 0) return replies;
    std::string bytes = readUpTo(descriptor, REPLY_FILE_MOST);
    close(descriptor);
    for (const WalkedMessage& walked : walkMessageHeaders(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        if (walked.conference != conference) continue;
        QwkHeader header;
        std::memcpy(&header, bytes.data() + static_cast<size_t>(walked.block - 1) * QWK_BLOCK, QWK_BLOCK);
        replies.push_back(header);
    }
    return replies;
}

}  // namespace

ConferenceLinks& conferenceLinks() { return packetModel().links; }

void forgetConferenceLinks() { conferenceLinks() = ConferenceLinks{}; }

MessageLink linkOf(const QwkHeader& header, const std::string& messageId, const std::string& inReplyTo) {
    MessageLink link;
    link.id = linkIdHash(messageId);
    link.answers = linkIdHash(inReplyTo);
    link.number = numberOf(header.msgNumber, sizeof header.msgNumber);
    link.reference = numberOf(header.refNumber, sizeof header.refNumber);
    link.conference = headerConference(header);
    return link;
}

std::vector<ThreadMessage> messageThread(uint32_t block, int& shownRow) {
    shownRow = -1;
    QwkHeader header;
    if (block < 2 || readMessagesAt(static_cast<uint64_t>(block - 1) * QWK_BLOCK, &header, QWK_BLOCK) != QWK_BLOCK)
        return {};
    const int conference = headerConference(header);
    ConferenceLinks& held = conferenceLinks();
    if (held.conference != conference) held = gatherLinks(conference);
    auto found = std::lower_bound(held.blocks.begin(), held.blocks.end(), block);
    if (found == held.blocks.end() || *found != block) return {};
    const int shown = static_cast<int>(found - held.blocks.begin());

    // A stored reply answers by the number it refers to; it has none of
    // its own, so nothing in the packet answers it.
    std::vector<QwkHeader> replies = storedReplies(conference);
    std::vector<MessageLink> links = held.links;
    for (const QwkHeader& reply : replies) {
        MessageLink link = linkOf(reply, "", "");
        link.number = 0;
        links.push_back(link);
    }
    std::vector<ThreadMessage> thread;
    for (const ThreadRow& row : buildThread(links, shown)) {
        const size_t at = static_cast<size_t>(row.link);
        ThreadMessage message{};
        message.depth = row.depth;
        if (at < held.blocks.size()) {
            message.block = held.blocks[at];
            if (readMessagesAt(static_cast<uint64_t>(message.block - 1) * QWK_BLOCK, &message.header, QWK_BLOCK) !=
                QWK_BLOCK)
                continue;
        } else {
            message.header = replies[at - held.blocks.size()];
        }
        if (row.link == shown) shownRow = static_cast<int>(thread.size());
        thread.push_back(message);
    }
    return thread;
}
