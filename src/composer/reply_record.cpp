#include "composer/reply_record.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "composer/fields.h"
#include "composer/utf8_reply.h"
#include "composer/work_file.h"
#include "config/config.h"
#include "qwk/control_file.h"
#include "qwk/field_value.h"
#include "qwk/member_file.h"
#include "qwk/message_index.h"
#include "qwk/open_packet.h"
#include "qwk/packet.h"
#include "qwk/reply_file.h"
#include "qwk/reply_headers.h"
#include "qwk/reply_members.h"
#include "qwk/screens/session_access.h"
#include "qwk/work_directory.h"
#include "services/cp437.h"

namespace brindlex {

namespace {

constexpr const char* PI_SPELT_OUT = "pi";
// A blank-padded header field from a text: padField does the padding, a
// longer text is cut at the field's width.
void putField(char* field, int width, const std::string& value) {
    char buffer[QWK_BLOCK + 1];
    // A name or subject taken from the answered message's own header may
    // hold control bytes: a board's import would take them as they stand.
    std::string clean = value.substr(0, value.find('\0'));
    blankControls(clean, false);
    copyText(buffer, sizeof buffer, clean);
    padField(buffer, width, ' ');
    std::memcpy(field, buffer, static_cast<size_t>(width));
}

// The msgNumber field: the door's codes when there are any, else the
// conference number.
void putMessageNumber(QwkHeader& header, const Composition& composition, const Conference& conference) {
    bool codes = composition.deleteFromQueue || composition.netStatus == NET_LOCAL_ECHO;
    if (!codes) {
        putField(header.msgNumber, sizeof header.msgNumber, std::to_string(conference.number));
        return;
    }
    if (composition.deleteFromQueue) header.msgNumber[0] = 'D';
    if (composition.netStatus == NET_LOCAL_ECHO) header.msgNumber[1] = 'L';
}

std::string bbsIdBlock() {
    std::string block(packetInfo().bbsId, strnlen(packetInfo().bbsId, sizeof packetInfo().bbsId));
    block.resize(QWK_BLOCK, ' ');
    return block;
}

// A work file as it was before an append: cut back to its length, or
// removed when the append created it.
struct FileBefore {
    bool existed;
    long length;
};

bool examine(const std::string& name, FileBefore& before) {
    before.existed = workFileExists(name.c_str());
    before.length = before.existed ? workFileSize(name.c_str()) : 0;
    return before.length >= 0;
}

void undoAppend(const std::string& name, const FileBefore& before) {
    if (before.existed) {
        truncateWorkFile(name.c_str(), before.length);
    } else {
        std::remove(name.c_str());
    }
}

// Writes the whole record or nothing.
bool appendToReplyMember(const std::string& name, const std::string& record, const FileBefore& before) {
    FILE* file = openMember(name.c_str(), "ab");
    if (!file) return false;
    bool written = writeBytes(file, record) && ::fsync(fileno(file)) == 0;
    bool closed = closeChecked(file);
    if (written && closed) return true;
    undoAppend(name, before);
    return false;
}

// What the reply adds to the headings file: its section once the file
// exists; the whole file, a section for every reply so far, when this is
// the first reply that needs one; else nothing.
bool headingsToAdd(const std::string& headersName, const std::string& replyName, const ReplyHeading& heading,
                   std::string& sections) {
    sections.clear();
    if (workFileExists(headersName.c_str())) {
        sections = replyHeadingSection(heading);
        return true;
    }
    if (!needsReplyHeadings(heading)) return true;
    std::string replies;
    if (workFileExists(replyName.c_str()) &&
        readWorkFile(replyName.c_str(), replies, MAX_REPLY_FILE_BYTES) != TEXT_READ_OK)
        return false;
    std::vector<ReplyHeading> headings = storedReplyHeadings(parseReplyFile(replies), "");
    headings.push_back(heading);
    sections = replyHeadersDat(headings);
    return true;
}

// The tag line that closes a message, as DOS text: its first line end ends
// the user's last line (or leaves an empty line after a text that ended with
// one), the second ends the tag line. A carbon copy's editor shows it as a
// line of its own.
std::string taglineLine(const std::string& tagline) {
    return std::string("\r\n * ") + TAGLINE_PRODUCT + " #" + PROGRAM_VERSION + " * " + tagline + "\r\n";
}

// The body a board takes: LF ends a line as 0xE3, and 0xE3 itself, the glyph
// pi, is spelt out so that it can never end a line.
std::string boardText(const std::string& text) {
    std::string body;
    body.reserve(text.size());
    for (char c : text) {
        if (c == static_cast<char>(QWK_LINE_END))
            body += PI_SPELT_OUT;
        else
            body += c == '\n' ? static_cast<char>(QWK_LINE_END) : c;
    }
    return body;
}

// Whole blocks of a body: the last, partial block ends at its first NUL
// and is filled with blanks; a body of whole blocks gets one block of
// blanks.
std::string blocksOf(const std::string& body) {
    size_t fullLength = body.size() / QWK_BLOCK * QWK_BLOCK;
    std::string blocks(body, 0, fullLength);
    std::string last = body.substr(fullLength);
    last.resize(strnlen(last.c_str(), last.size()));
    last.resize(QWK_BLOCK, ' ');
    return blocks + last;
}

}  // namespace

std::string replyFileName() {
    // The board names the file; a name no reply packet could be made of (none
    // at all, or one that could leave the work directory) is refused.
    if (!hasUsableBoardId(packetInfo())) return "";
    return workPath(replyMemberName(packetInfo().bbsId, REPLY_MESSAGES));
}

void padField(char* text, int width, char fill) {
    int length = static_cast<int>(std::strlen(text));
    if (length >= width) return;
    std::memset(text + length, fill, static_cast<size_t>(width - length));
    text[width] = '\0';
}

StoreResult appendTagline(const std::string& tagline) {
    FILE* file = openMember(workPath(MESSAGE_TEXT_FILE), "r+b");
    if (!file) return STORE_TEXT_UNREADABLE;
    long size = fileLength(file);
    long at = size;
    // A DOS editor may leave a Ctrl-Z as the last byte: the tag line takes its place.
    if (size > 0 && std::fseek(file, size - 1, SEEK_SET) == 0 && std::fgetc(file) == DOS_END_OF_FILE) at = size - 1;
    bool written = std::fseek(file, at, SEEK_SET) == 0 && writeBytes(file, taglineLine(tagline));
    bool closed = closeChecked(file);
    if (written && closed) return STORE_OK;
    truncateWorkFile(MESSAGE_TEXT_FILE, at);
    return STORE_TEXT_UNWRITABLE;
}

std::string textBlocks(const std::string& text) { return blocksOf(boardText(text)); }

std::string utf8TextBlocks(const std::string& text) { return blocksOf(cp437LinesToUtf8(text)); }

int makeTextBlocks(StoreResult& result, Composition& composition) {
    std::string bytes;
    // The tag line has been added since the text was checked: allow for it.
    if (readWorkFile(MESSAGE_TEXT_FILE, bytes, MAX_MESSAGE_TEXT_BYTES + QWK_BLOCK) != TEXT_READ_OK) {
        result = STORE_TEXT_UNREADABLE;
        return -1;
    }
    std::string text = textOfDosFile(bytes);
    composition.utf8 = goesOutAsUtf8(composition, text);
    std::string blocks = composition.utf8 ? utf8TextBlocks(text) : textBlocks(text);
    FILE* file = openMember(workPath(MESSAGE_BLOCK_FILE), "wb");
    bool written = file && writeBytes(file, blocks);
    if (file && !closeChecked(file)) written = false;
    if (!written) {
        result = STORE_BLOCKS_UNWRITABLE;
        return -1;
    }
    result = STORE_OK;
    return static_cast<int>(blocks.size() / QWK_BLOCK);
}

QwkHeader replyHeader(const Composition& composition, const Conference& conference, const char* userName,
                      const QwkHeader* answered, int blockCount) {
    QwkHeader header;
    std::memset(&header, ' ', sizeof header);
    header.status = composition.sendAs == SEND_PRIVATE ? '*' : ' ';
    putMessageNumber(header, composition, conference);
    putField(header.date, sizeof header.date, composition.dateText);
    putField(header.time, sizeof header.time, composition.timeText);
    putField(header.toName, sizeof header.toName, composition.to);
    putField(header.fromName, sizeof header.fromName, std::string(userName, strnlen(userName, 25)));
    putField(header.subject, sizeof header.subject, composition.subject);
    if (composition.nodeVerified) putField(header.password, sizeof header.password, composition.nodeNumber);
    if (answered) std::memcpy(header.refNumber, answered->msgNumber, sizeof answered->msgNumber);
    putField(header.blockCount, sizeof header.blockCount, std::to_string(blockCount + 1));
    header.activeFlag = QWK_ACTIVE;
    setHeaderConference(header, static_cast<uint16_t>(conference.number));
    header.readMark = 0;
    header.replyMark = 0;
    header.netTag = ' ';
    return header;
}

StoreResult storeReply(const Composition& composition, int blockCount) {
    std::string blocks;
    if (readWorkFile(MESSAGE_BLOCK_FILE, blocks) != TEXT_READ_OK ||
        blocks.size() != static_cast<size_t>(blockCount) * QWK_BLOCK)
        return STORE_BLOCKS_UNWRITABLE;
    std::string name = replyFileName();
    if (name.empty()) return STORE_REPLY_UNWRITABLE;
    const std::string headersName = workPath(replyMemberName(packetInfo().bbsId, REPLY_HEADINGS));
    finishReplyRewrite(name, headersName);
    FileBefore replies, headers;
    if (!examine(name, replies) || !examine(headersName, headers)) return STORE_REPLY_UNWRITABLE;

    const OpenPacket& packet = openPacketState();
    const std::optional<QwkHeader> answered = answeredHeaderOf(composition);
    QwkHeader header = replyHeader(composition, packet.conferences[static_cast<size_t>(composition.conferenceIndex)],
                                   packet.info.userName, answered ? &*answered : nullptr, blockCount);
    // A reply file without its first block (an empty one) gets it now.
    std::string record = replies.length == 0 ? bbsIdBlock() : std::string();
    const uint64_t offset = replies.length + record.size();
    record.append(reinterpret_cast<const char*>(&header), sizeof header);
    record += blocks;
    std::string sections;
    ReplyHeading heading{offset, sectionTo(composition), sectionSubject(composition), composition.utf8,
                         composition.answeredMessageId};
    if (!headingsToAdd(headersName, name, heading, sections))
        return STORE_REPLY_UNWRITABLE;
    if (!appendToReplyMember(name, record, replies)) return STORE_REPLY_UNWRITABLE;
    if (sections.empty() || appendToReplyMember(headersName, sections, headers)) return STORE_OK;
    // A reply whose whole fields cannot go with it is not stored cut.
    undoAppend(name, replies);
    return STORE_REPLY_UNWRITABLE;
}

bool markReplied(MessageRef answered, bool deleteFromQueue) {
    MessageIndex& index = messageIndex();
    if (answered.position < 0 || answered.position >= messagesIndexed(index)) return false;
    MessageEntry& entry = index.entries[static_cast<size_t>(answered.position)];
    const uint8_t mark = deleteFromQueue ? REPLY_MARK_BOTH : REPLY_MARK_REPLIED;
    entry.replyMark = mark;
    return writeHeaderByte(packetSession(), entry.block, REPLY_MARK_OFFSET, mark);
}

int& repliesSinceUpdate() {
    static int count = 0;
    return count;
}

}  // namespace brindlex
