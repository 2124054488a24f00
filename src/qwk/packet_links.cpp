#include "qwk/packet_links.h"

#include <sys/mman.h>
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
#include "qwk/session.h"
#include "qwk/work_directory.h"
#include "services/files.h"
#include "services/text_field.h"

namespace brindlex {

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

// The link of a message as its header gives it: its number, the number it
// refers to and its conference; the ids come from its text or HEADERS.DAT.
MessageLink headerLink(const QwkHeader& header) {
    MessageLink link;
    link.number = numberOf(header.msgNumber, sizeof header.msgNumber);
    link.reference = numberOf(header.refNumber, sizeof header.refNumber);
    link.conference = headerConference(header);
    return link;
}

// The ids the kludge lines at the top of a body give, taken where they
// stand: the text below them is not looked at. False when the kludge
// lines run to the end of the bytes (more of them may follow).
struct TopIds {
    std::string_view messageId, inReplyTo;
};

bool topIds(std::string_view top, TopIds& ids) {
    constexpr std::string_view MSGID = "@MSGID:", REPLY = "@REPLY:";
    size_t at = 0;
    while (at < top.size() && startsWithKludgeLine(top.substr(at))) {
        size_t end = at;
        while (end < top.size() && top[end] != '\n' && static_cast<uint8_t>(top[end]) != QWK_LINE_END) ++end;
        if (end == top.size()) return false;
        std::string_view line = top.substr(at, std::min(end - at, LONG_FIELD_MOST));
        if (ids.messageId.empty() && startsWith(line, MSGID)) ids.messageId = line.substr(MSGID.size());
        if (ids.inReplyTo.empty() && startsWith(line, REPLY)) ids.inReplyTo = line.substr(REPLY.size());
        at = end + 1;
    }
    return true;
}

// The link of a message: the ids of HEADERS.DAT first, else those of its
// kludge lines; bytes is its header block and as much of its text as the
// file holds.
MessageLink linkAt(Session& session, const QwkHeader& header, uint32_t block, std::string_view text) {
    TopIds ids;
    if (!topIds(text.substr(0, TOP_BYTES), ids)) {
        ids = TopIds{};
        topIds(text.substr(0, BODY_TOP_BYTES), ids);
    }
    MessageLink link = headerLink(header);
    link.id = linkIdHash(ids.messageId);
    link.answers = linkIdHash(ids.inReplyTo);
    if (const HeaderSection* section = headerSectionOf(session, block)) {
        if (!section->messageId.empty()) link.id = linkIdHash(section->messageId);
        if (!section->inReplyTo.empty()) link.answers = linkIdHash(section->inReplyTo);
    }
    return link;
}

// The links of every message of the conference, from MESSAGES.DAT mapped:
// only the pages of its messages' headers and tops are read.
ConferenceLinks gatherLinks(Session& session, int conference) {
    ConferenceLinks gathered;
    gathered.conference = conference;
    FILE* messages = openMessagesFile(session, "rb");
    if (!messages) return gathered;
    const size_t size = static_cast<size_t>(std::max(0L, fileLength(messages)));
    void* mapped = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fileno(messages), 0) : MAP_FAILED;
    std::fclose(messages);
    if (mapped == MAP_FAILED) return gathered;
    const auto* data = static_cast<const uint8_t*>(mapped);
    for (const WalkedMessage& walked : packetWalk(session)) {
        if (walked.conference != conference) continue;
        const size_t from = static_cast<size_t>(walked.block - 1) * QWK_BLOCK;
        if (from + QWK_BLOCK > size) continue;
        QwkHeader header;
        std::memcpy(&header, data + from, QWK_BLOCK);
        const size_t textBytes = static_cast<size_t>(textBlocksInFile(header, walked.block, size) * QWK_BLOCK);
        std::string_view text(reinterpret_cast<const char*>(data + from + QWK_BLOCK), textBytes);
        gathered.links.push_back(linkAt(session, header, walked.block, text));
        gathered.blocks.push_back(walked.block);
    }
    munmap(mapped, size);
    gathered.answered = answeredLinks(gathered.links);
    return gathered;
}

// The replies stored so far in the reply file, those of the conference.
std::vector<QwkHeader> storedReplies(const Session& session, int conference) {
    std::vector<QwkHeader> replies;
    const std::string name = std::string(session.model.packet.info.bbsId) + ".MSG";
    int descriptor = openMemberDescriptor(workFilePath(session.workDir, name), "rb", nullptr);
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

// The first message of the conference with that number; -1 when none.
int messageNumbered(const ConferenceLinks& held, uint32_t number) {
    if (number == 0) return -1;
    for (size_t i = 0; i < held.links.size(); ++i)
        if (held.links[i].number == number) return static_cast<int>(i);
    return -1;
}

}  // namespace

void forgetConferenceLinks(ConferenceLinks& links) { links = ConferenceLinks{}; }

std::vector<ThreadMessage> messageThread(Session& session, uint32_t block, int& shownRow) {
    shownRow = -1;
    QwkHeader header;
    if (block < 2) return {};
    if (readMessagesAt(session, static_cast<uint64_t>(block - 1) * QWK_BLOCK, &header, QWK_BLOCK) != QWK_BLOCK) return {};
    const int conference = headerConference(header);
    ConferenceLinks& held = session.model.links;
    if (held.conference != conference) held = gatherLinks(session, conference);
    auto found = std::lower_bound(held.blocks.begin(), held.blocks.end(), block);
    if (found == held.blocks.end() || *found != block) return {};
    const int shown = static_cast<int>(found - held.blocks.begin());

    // A stored reply answers by the number it refers to; it has none of
    // its own, so nothing in the packet answers it.
    std::vector<QwkHeader> replies = storedReplies(session, conference);
    std::vector<int> answered = held.answered;
    for (const QwkHeader& reply : replies) answered.push_back(messageNumbered(held, headerLink(reply).reference));
    std::vector<ThreadMessage> thread;
    for (const ThreadRow& row : buildThreadFrom(std::move(answered), shown)) {
        const size_t at = static_cast<size_t>(row.link);
        ThreadMessage message{};
        message.depth = row.depth;
        if (at < held.blocks.size()) {
            message.block = held.blocks[at];
            const uint64_t offset = static_cast<uint64_t>(message.block - 1) * QWK_BLOCK;
            if (readMessagesAt(session, offset, &message.header, QWK_BLOCK) != QWK_BLOCK) continue;
        } else {
            message.header = replies[at - held.blocks.size()];
        }
        if (row.link == shown) shownRow = static_cast<int>(thread.size());
        thread.push_back(message);
    }
    return thread;
}

}  // namespace brindlex
