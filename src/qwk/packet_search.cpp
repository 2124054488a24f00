#include "qwk/packet_search.h"

#include <algorithm>
#include <cstring>

#include "qwk/long_fields.h"
#include "qwk/member_file.h"
#include "qwk/message_body.h"
#include "qwk/message_index.h"
#include "qwk/message_sources.h"
#include "qwk/packet.h"
#include "qwk/packet_messages.h"
#include "qwk/session.h"

namespace brindlex {

namespace {

// A message is decoded whole to be looked at, up to this many bytes: far
// more than any message the reader is given to show.
constexpr size_t DECODED_MOST = 16 * 1024 * 1024;

// The bytes of MESSAGES.DAT read last, from offset on.
struct ReadWindow {
    std::vector<uint8_t> bytes;
    uint64_t offset = 0;
    size_t size = 0;
    bool holds(uint64_t from, uint64_t to) const { return from >= offset && to <= offset + size; }
};

// Fills the window from offset on: up to capacity bytes.
void fillWindow(Session& session, ReadWindow& window, uint64_t offset, size_t capacity) {
    if (window.bytes.size() < capacity) window.bytes.resize(capacity);
    window.offset = offset;
    window.size = readMessagesAt(session, offset, window.bytes.data(), capacity);
}

// Whether a message's raw bytes (header block and text) hold the key; a
// message larger than the window is read through it in parts that overlap
// by the key's length.
bool rawHolds(Session& session, ReadWindow& window, uint64_t from, uint64_t to, size_t capacity,
              const SearchPattern& pattern) {
    if (window.holds(from, to))
        return rawMayHold(window.bytes.data() + (from - window.offset), static_cast<size_t>(to - from), pattern);
    const size_t overlap = pattern.asciiKey.empty() ? 0 : pattern.asciiKey.size() - 1;
    for (uint64_t at = from; at < to;) {
        size_t wanted = static_cast<size_t>(std::min<uint64_t>(capacity, to - at));
        fillWindow(session, window, at, wanted);
        if (window.size == 0) return false;
        if (rawMayHold(window.bytes.data(), window.size, pattern)) return true;
        if (window.size < wanted || at + window.size >= to) return false;
        at += window.size - std::min(overlap, window.size - 1);
    }
    return false;
}

// The fields HEADERS.DAT gives a message hold the pattern: they are not in
// MESSAGES.DAT's bytes.
bool sectionShows(const QwkHeader& header, const HeaderSection& section, const SearchPattern& pattern) {
    // Decoding leaves ASCII as it is: a field without the key cannot show it.
    bool mayShow = false;
    for (const std::string* field : {&section.from, &section.to, &section.subject})
        mayShow = mayShow || rawMayHold(reinterpret_cast<const uint8_t*>(field->data()), field->size(), pattern);
    if (!mayShow) return false;
    MessageText noText;
    noText.utf8 = section.charset == CHARSET_UTF8;
    return messageShowsPattern(chooseLongFields(header, &section, noText), noText, pattern);
}

// Whether the message shows the pattern, read and decoded as the reader
// does; its whole fields into fields.
bool showsPattern(Session& session, const QwkHeader& header, uint32_t block, const HeaderSection* section,
                  const SearchPattern& pattern, LongFields& fields) {
    std::string body = readMessageBody(session, header, block, DECODED_MOST);
    MessageText text = decodeMessageText(body, sectionCharset(section));
    fields = chooseLongFields(header, section, text);
    return messageShowsPattern(fields, text, pattern);
}

std::vector<SearchTarget> wholePacket(Session& session) {
    const OpenPacket& packet = session.model.packet;
    std::vector<SearchTarget> messages;
    for (const WalkedMessage& walked : packetWalk(session)) {
        // A message of a conference the packet does not list cannot be read.
        int conference = listedConferenceSlot(packet, walked.conference);
        if (conference >= 0) messages.push_back({walked.block, conference});
    }
    return messages;
}

std::vector<SearchTarget> loadedConference(const MessageIndex& index, int conference) {
    std::vector<SearchTarget> messages;
    if (index.conference != conference) return messages;
    for (const MessageEntry& entry : index.entries) messages.push_back({entry.block, conference});
    // File order reads the file front to back; a block listed twice is one message.
    std::sort(messages.begin(), messages.end(),
              [](const SearchTarget& a, const SearchTarget& b) { return a.block < b.block; });
    messages.erase(std::unique(messages.begin(), messages.end(),
                               [](const SearchTarget& a, const SearchTarget& b) { return a.block == b.block; }),
                   messages.end());
    return messages;
}

}  // namespace

PacketSearch startPacketSearch(Session& session, const std::string& typed, int conference) {
    PacketSearch search;
    search.typed = typed;
    search.pattern = makeSearchPattern(typed);
    if (search.pattern.folded.empty()) return search;
    search.toLook = conference < 0 ? wholePacket(session) : loadedConference(session.model.index, conference);
    return search;
}

bool continuePacketSearch(Session& session, PacketSearch& search, size_t stepBytes) {
    const uint64_t fileBytes = messagesLength(session);
    const size_t capacity = std::max<size_t>(stepBytes, QWK_BLOCK);
    ReadWindow window;
    size_t read = 0;
    while (search.next < search.toLook.size() && read < stepBytes && !search.full) {
        const SearchTarget& message = search.toLook[search.next++];
        const uint64_t from = static_cast<uint64_t>(message.block - 1) * QWK_BLOCK;
        if (from + QWK_BLOCK > fileBytes) continue;
        if (!window.holds(from, from + QWK_BLOCK)) fillWindow(session, window, from, capacity);
        if (!window.holds(from, from + QWK_BLOCK)) continue;
        QwkHeader header;
        std::memcpy(&header, window.bytes.data() + (from - window.offset), QWK_BLOCK);
        const uint64_t to = from + (textBlocksInFile(header, message.block, fileBytes) + 1) * QWK_BLOCK;
        read += static_cast<size_t>(to - from);
        const HeaderSection* section = headerSectionOf(session, message.block);
        bool mayShow = rawHolds(session, window, from, to, capacity, search.pattern) ||
                       (section && sectionShows(header, *section, search.pattern));
        LongFields fields;
        if (!mayShow || !showsPattern(session, header, message.block, section, search.pattern, fields)) continue;
        search.found.push_back({message.block, message.conference, fieldNumber(header.msgNumber, sizeof header.msgNumber),
                                fields.from.substr(0, FOUND_FROM_KEPT), fields.subject.substr(0, FOUND_SUBJECT_KEPT)});
        search.full = search.found.size() >= FOUND_MOST;
    }
    return search.full || search.next >= search.toLook.size();
}

void keepLastSearch(LastSearch& last, PacketSearch&& search) {
    last = LastSearch{};
    last.typed = std::move(search.typed);
    last.pattern = std::move(search.pattern);
    last.found = std::move(search.found);
}

void forgetLastSearch(LastSearch& last) { last = LastSearch{}; }

int foundPlaceOf(const LastSearch& last, uint32_t block) {
    const std::vector<FoundMessage>& found = last.found;
    auto at = std::lower_bound(found.begin(), found.end(), block,
                               [](const FoundMessage& message, uint32_t wanted) { return message.block < wanted; });
    return at != found.end() && at->block == block ? static_cast<int>(at - found.begin()) : -1;
}

}  // namespace brindlex
