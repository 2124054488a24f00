#include "qwk/convert_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "qwk/block_input.h"
#include "qwk/formats.h"
#include "qwk/long_fields.h"
#include "qwk/member_file.h"
#include "qwk/message_sources.h"
#include "qwk/message_text.h"
#include "qwk/packet.h"
#include "qwk/packet_messages.h"
#include "qwk/session.h"
#include "qwk/text_output.h"
#include "qwk/work_directory.h"

namespace brindlex {

namespace {

static_assert(4 * BLOCK_RUN_MOST * QWK_BLOCK <= OUTPUT_BYTES, "a run with every byte doubled fits the output");
constexpr long PROGRESS_EVERY = 256;              // messages between redraws of the counter

void discardOutput(TextOutput& out, const std::string& path) {
    if (out.descriptor >= 0) close(out.descriptor);
    out.descriptor = -1;
    unlink(path.c_str());
}

// A name or subject up to its first NUL, trailing blanks removed.
void putFieldValue(TextOutput& out, std::string_view value) {
    size_t length = strnlen(value.data(), value.size());
    while (length > 0 && value[length - 1] == ' ') --length;
    putBytes(out, value.data(), length);
}

bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void putPacketLines(TextOutput& out, const PacketInfo& info) {
    putRule(out);
    put(out, boardLines(info));
    put(out, "       User Name: " + std::string(info.userName) + "\n\n");
    put(out, "You have access to " + std::to_string(info.declaredConferences) + " conference" +
                 (info.declaredConferences == 1 ? "" : "s") + ".\n");
    putRule(out);
}

// The names and subject to write: whole ones, or the header's own fields
// (most messages: nothing to choose, nothing to copy).
struct FieldViews {
    std::string_view from, to, subject;
};

FieldViews viewsOf(const LongFields& fields) { return {fields.from, fields.to, fields.subject}; }

FieldViews viewsOf(const QwkHeader& header) {
    return {{header.fromName, sizeof header.fromName}, {header.toName, sizeof header.toName},
            {header.subject, sizeof header.subject}};
}

void putHeaderLines(TextOutput& out, const std::string& conference, const QwkHeader& header, const FieldViews& fields) {
    putLiteral(out, "Conference: ");
    put(out, conference);
    putLiteral(out, "\r\nMessage:    ");
    putNumber(out, static_cast<unsigned>(fieldNumber(header.msgNumber, sizeof header.msgNumber)));
    if (isPrivateMessage(header)) putLiteral(out, "\t[PRIVATE]\r\nFrom:       ");
    else putLiteral(out, "\t[PUBLIC]\r\nFrom:       ");
    putFieldValue(out, fields.from);
    putLiteral(out, "\r\nTo:         ");
    putFieldValue(out, fields.to);
    putLiteral(out, "\r\nSubject:    ");
    putFieldValue(out, fields.subject);
    putLiteral(out, "\r\nDate:       ");
    putBytes(out, header.date, strnlen(header.date, sizeof header.date));
    putLiteral(out, " ");
    putBytes(out, header.time, strnlen(header.time, sizeof header.time));
    putLiteral(out, "\r\n\r\n");
}

// Decoded lines as the reader shows them (each up to its first NUL),
// without the blank lines and blanks the last block's padding makes.
void putDecodedLines(TextOutput& out, const std::vector<std::string>& lines) {
    size_t count = lines.size();
    auto blank = [](const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; };
    while (count > 0 && blank(lines[count - 1])) --count;
    for (size_t i = 0; i < count; ++i) {
        size_t length = strnlen(lines[i].data(), lines[i].size());
        if (i + 1 == count)
            while (length > 0 && isWhiteSpace(lines[i][length - 1])) --length;
        putBytes(out, lines[i].data(), length);
        putLiteral(out, "\r\n");
    }
}

// Text blocks as written: each up to its first NUL, the last block of the
// message without trailing white space, 0xE3 as a line end.
void putTextBlocks(TextOutput& out, const char* blocks, size_t count, bool endsMessage) {
    size_t whole = endsMessage && count > 0 ? count - 1 : count;
    char* to = putBlocks(reserve(out, count * QWK_BLOCK + SCAN_SLACK), blocks, whole);
    if (whole < count) {
        const char* last = blocks + whole * QWK_BLOCK;
        to = putBlock(to, last, lastBlockLength(last));
    }
    out.used = static_cast<size_t>(to - out.buffer.data());
}

struct Conversion {
    Session& session;
    std::string textPath;  // MESSAGES.TXT in the work directory
    ConvertResult result;
    ConvertProgress progress;
    long total() const { return result.publicMessages + result.privateMessages; }
};

enum MessageOutcome { MESSAGE_WRITTEN, MESSAGE_NO_HEADER, MESSAGE_SHORT_TEXT };

// A body with kludge lines or in UTF-8: gathered whole (the rest after
// the first piece of top), decoded, and written with its whole fields.
MessageOutcome convertDecoded(BlockInput& in, TextOutput& out, const std::string& conference,
                              const QwkHeader& header, const HeaderSection* section, std::string body, long rest) {
    bool complete = true;
    for (const char* data; rest > 0 && complete; rest -= static_cast<long>(BLOCK_RUN_MOST)) {
        size_t wanted = std::min(static_cast<size_t>(rest), BLOCK_RUN_MOST);
        size_t got = takeBlocks(in, wanted, data);
        body.append(data, got * QWK_BLOCK);
        complete = got == wanted;
    }
    MessageText text = decodeMessageText(body, sectionCharset(section));
    putHeaderLines(out, conference, header, viewsOf(chooseLongFields(header, section, text)));
    putDecodedLines(out, text.lines);
    if (!complete) return MESSAGE_SHORT_TEXT;
    putRule(out);
    return MESSAGE_WRITTEN;
}

// The name each conference number is written under: the first listed
// conference of that number, else the number itself.
struct ConferenceNames {
    std::vector<int32_t> slots = std::vector<int32_t>(UINT16_MAX + 1, -1);

    const OpenPacket& packet;

    explicit ConferenceNames(const OpenPacket& open) : packet(open) {
        for (int slot = packet.info.conferenceCount - 1; slot >= 0; --slot)
            slots[static_cast<uint16_t>(packet.conferences[static_cast<size_t>(slot)].number)] = slot;
    }
    std::string of(const QwkHeader& header) const {
        int slot = slots[headerConference(header)];
        return slot >= 0 ? packet.conferences[static_cast<size_t>(slot)].name
                         : std::to_string(headerConference(header));
    }
};

// The next message of MESSAGES.DAT; MESSAGE_NO_HEADER where no header follows.
MessageOutcome convertMessage(BlockInput& in, TextOutput& out, const ConferenceNames& names, Conversion& counts) {
    const char* data;
    uint32_t block = in.nextBlock;
    if (takeBlocks(in, 1, data) != 1) return MESSAGE_NO_HEADER;
    QwkHeader header;
    std::memcpy(&header, data, QWK_BLOCK);
    if (!looksLikeHeader(header)) return MESSAGE_NO_HEADER;
    const std::string conference = names.of(header);
    if (counts.total() % PROGRESS_EVERY == 0 && counts.progress) counts.progress(counts.total());
    ++(isPrivateMessage(header) ? counts.result.privateMessages : counts.result.publicMessages);
    long textBlocks = static_cast<long>(messageSpan(header)) - 1;
    size_t wanted = std::min(static_cast<size_t>(textBlocks), BLOCK_RUN_MOST);
    size_t got = takeBlocks(in, wanted, data);
    const HeaderSection* section = headerSectionOf(counts.session, block);
    std::string_view top(data, got * QWK_BLOCK);
    if (got == wanted && needsDecoding(top, sectionCharset(section)))
        return convertDecoded(in, out, conference, header, section, std::string(top), textBlocks - static_cast<long>(got));
    if (section) putHeaderLines(out, conference, header, viewsOf(chooseLongFields(header, section, MessageText{})));
    else putHeaderLines(out, conference, header, viewsOf(header));
    for (;;) {
        putTextBlocks(out, data, got, got == static_cast<size_t>(textBlocks));
        if (got < wanted) return MESSAGE_SHORT_TEXT;
        textBlocks -= static_cast<long>(got);
        if (textBlocks == 0) break;
        wanted = std::min(static_cast<size_t>(textBlocks), BLOCK_RUN_MOST);
        got = takeBlocks(in, wanted, data);
    }
    putRule(out);
    return MESSAGE_WRITTEN;
}

// The table position that was being read when the messages ran out, had
// they followed each other conference by conference in table order; -1
// when the file holds as many messages as the table counts.
int shortConference(const OpenPacket& packet, long converted) {
    long promised = 0;
    for (int slot = 0; slot < packet.info.conferenceCount; ++slot) {
        promised += packet.conferences[slot].messageCount;
        if (promised > converted) return slot;
    }
    return -1;
}

// Every message of MESSAGES.DAT in file order, each under the conference
// its header names, up to the first block that is no header. False after a
// message that could not be read, or when the file holds fewer messages
// than the table counts.
bool convertMessages(BlockInput& in, TextOutput& out, Conversion& counts) {
    const ConferenceNames names(counts.session.model.packet);
    MessageOutcome outcome;
    while ((outcome = convertMessage(in, out, names, counts)) == MESSAGE_WRITTEN) {
    }
    int missing = shortConference(counts.session.model.packet, counts.total());
    if (outcome == MESSAGE_NO_HEADER && missing < 0) return true;
    if (outcome == MESSAGE_NO_HEADER) {
        counts.result.outcome = CONVERT_NO_HEADER;
        counts.result.conferenceSlot = missing;
        discardOutput(out, counts.textPath);
    } else {
        counts.result.outcome = CONVERT_SHORT_TEXT;
        closeOutput(out);
    }
    return false;
}

ConvertOutcome convertOpenFiles(BlockInput& in, TextOutput& out, Conversion& counts) {
    const char* copyright;
    if (takeBlocks(in, 1, copyright) != 1) {
        discardOutput(out, counts.textPath);
        return CONVERT_NO_COPYRIGHT;
    }
    if (!convertMessages(in, out, counts)) return counts.result.outcome;
    if (!closeOutput(out)) {
        unlink(counts.textPath.c_str());
        return CONVERT_NOT_WRITTEN;
    }
    if (counts.total() == 0) {
        unlink(counts.textPath.c_str());
        return CONVERT_NO_MESSAGES;
    }
    counts.session.model.packet.info.textConverted = true;
    return CONVERT_DONE;
}

}  // namespace

ConvertResult convertPacketText(Session& session, ConvertProgress progress) {
    Conversion counts{session, workFilePath(session.workDir, TEXT_FILE_NAME), {CONVERT_DONE, 0, 0, 0}, progress};
    if (counts.textPath.empty()) return {CONVERT_NOT_CREATED, 0, 0, 0};
    TextOutput out;
    out.descriptor = open(counts.textPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out.descriptor < 0) return {CONVERT_NOT_CREATED, 0, 0, 0};
    putPacketLines(out, session.model.packet.info);
    FILE* messages = openMessagesFile(session, "rb");
    if (!messages) {
        closeOutput(out);
        return {CONVERT_NO_MESSAGES_FILE, 0, 0, 0};
    }
    // MESSAGES.TXT comes out about as long as MESSAGES.DAT.
    claimRoom(out, static_cast<uint64_t>(fileLength(messages)));
    BlockInput in = openBlockInput(fileno(messages));
    counts.result.outcome = convertOpenFiles(in, out, counts);
    closeBlockInput(in);
    std::fclose(messages);
    return counts.result;
}

}  // namespace brindlex
