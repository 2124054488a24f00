#include "qwk/convert_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "qwk/formats.h"
#include "qwk/packet.h"
#include "qwk/packet_status.h"
#include "reader/member_file.h"
#include "config/config.h"
#include "shell/external.h"
#include "ui/console.h"

namespace {

constexpr const char* PACKET_ERROR = "\rPacket Error !             ";
constexpr size_t FLUSH_BYTES = 1 << 20;

// MESSAGES.TXT written as a DOS text file: every line feed goes out as a
// carriage return and a line feed. Output is gathered and written in large
// pieces; the first failed write is remembered.
struct TextOutput {
    int descriptor = -1;
    bool failed = false;
    size_t used = 0;
    char buffer[FLUSH_BYTES + 2 * QWK_BLOCK + 1024];
};

void flushOutput(TextOutput& out) {
    const char* data = out.buffer;
    size_t left = out.used;
    while (left > 0 && !out.failed) {
        ssize_t written = write(out.descriptor, data, left);
        if (written <= 0) {
            out.failed = true;
            break;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    out.used = 0;
}

// Room for one more piece of at most 2 x 128 bytes (a block, doubled by
// its line ends) or one formatted line.
void makeRoom(TextOutput& out) {
    if (out.used >= FLUSH_BYTES) flushOutput(out);
}

void putText(TextOutput& out, const char* text, size_t length) {
    makeRoom(out);
    char* to = out.buffer + out.used;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\n') *to++ = '\r';
        *to++ = text[i];
    }
    out.used = static_cast<size_t>(to - out.buffer);
}

void putFormatted(TextOutput& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void putFormatted(TextOutput& out, const char* format, ...) {
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (length > 0) putText(out, buffer, std::min(static_cast<size_t>(length), sizeof buffer - 1));
}

void putRule(TextOutput& out) { putFormatted(out, "\n%s\n", std::string(70, '-').c_str()); }

// Closes MESSAGES.TXT; false when any of it could not be written.
bool closeOutput(TextOutput& out) {
    flushOutput(out);
    if (close(out.descriptor) != 0) out.failed = true;
    out.descriptor = -1;
    return !out.failed;
}

void discardOutput(TextOutput& out) {
    if (out.descriptor >= 0) close(out.descriptor);
    out.descriptor = -1;
    unlink(TEXT_FILE_NAME);
}

// A header's text field up to its first NUL, trailing blanks removed.
std::string headerText(const char* field, int size) {
    int length = static_cast<int>(strnlen(field, static_cast<size_t>(size)));
    while (length > 0 && field[length - 1] == ' ') --length;
    return std::string(field, static_cast<size_t>(length));
}

void putPacketLines(TextOutput& out, const PacketInfo& info) {
    putRule(out);
    putFormatted(out, "        BBS Name: %s\n", info.bbsName);
    putFormatted(out, "    BBS Location: %s\n", info.bbsLocation);
    putFormatted(out, "BBS Phone Number: %s\n", info.bbsPhone);
    putFormatted(out, "     Packet Date: %s\n", info.packetDate);
    putFormatted(out, "     Packet Time: %s\n", info.packetTime);
    putFormatted(out, "       User Name: %s\n\n", info.userName);
    putFormatted(out, "You have access to %d conference%s.\n", info.declaredConferences,
                 info.declaredConferences == 1 ? "" : "s");
    putRule(out);
}

void putHeaderLines(TextOutput& out, const Conference& conference, const QwkHeader& header) {
    putFormatted(out, "Conference: %s\n", conference.name);
    putFormatted(out, "Message:    %u\t", static_cast<unsigned>(fieldNumber(header.msgNumber, sizeof header.msgNumber)));
    bool isPrivate = header.status == '+' || header.status == '*';
    putFormatted(out, "%s\n", isPrivate ? "[PRIVATE]" : "[PUBLIC]");
    putFormatted(out, "From:       %s\n", headerText(header.fromName, sizeof header.fromName).c_str());
    putFormatted(out, "To:         %s\n", headerText(header.toName, sizeof header.toName).c_str());
    putFormatted(out, "Subject:    %s\n", headerText(header.subject, sizeof header.subject).c_str());
    putFormatted(out, "Date:       %.8s %.5s\n\n", std::string(header.date, sizeof header.date).c_str(),
                 std::string(header.time, sizeof header.time).c_str());
}

// One text block as written: up to its first NUL, the last block of a
// message without trailing white space, line ends as line feeds.
void putTextBlock(TextOutput& out, const uint8_t* block, bool last) {
    size_t length = strnlen(reinterpret_cast<const char*>(block), QWK_BLOCK);
    if (last)
        while (length > 0 && std::strchr(" \t\n\v\f\r", block[length - 1])) --length;
    makeRoom(out);
    char* to = out.buffer + out.used;
    for (size_t i = 0; i < length; ++i) {
        uint8_t character = block[i];
        if (character == QWK_LINE_END || character == '\n') {
            *to++ = '\r';
            *to++ = '\n';
        } else {
            *to++ = static_cast<char>(character);
        }
    }
    out.used = static_cast<size_t>(to - out.buffer);
}

struct Counts {
    long publicMessages = 0;
    long privateMessages = 0;
    long total() const { return publicMessages + privateMessages; }
};

enum MessageOutcome { MESSAGE_WRITTEN, MESSAGE_NO_HEADER, MESSAGE_SHORT_TEXT };

MessageOutcome convertMessage(FILE* messages, TextOutput& out, const Conference& conference, Counts& counts) {
    QwkHeader header;
    if (std::fread(&header, 1, QWK_BLOCK, messages) != QWK_BLOCK) return MESSAGE_NO_HEADER;
    writeFormatted("\rWriting message: %ld", counts.total());
    putHeaderLines(out, conference, header);
    if (header.status == '+' || header.status == '*')
        ++counts.privateMessages;
    else
        ++counts.publicMessages;
    // A count below 1 cannot be right; such a message is taken as a header alone.
    long blocks = fieldNumber(header.blockCount, sizeof header.blockCount);
    uint8_t block[QWK_BLOCK];
    for (long i = 1; i < blocks; ++i) {
        if (std::fread(block, 1, QWK_BLOCK, messages) != QWK_BLOCK) return MESSAGE_SHORT_TEXT;
        putTextBlock(out, block, i == blocks - 1);
    }
    putRule(out);
    return MESSAGE_WRITTEN;
}

void showPacketError(const char* reason) {
    setStatusRegion(17, 9, 67, 14);
    writeString(PACKET_ERROR);
    writeString(reason);
}

// Every conference's messages, taken to follow each other in table order.
// 1 when all were written; 0 after the failure has been shown.
int convertConferences(FILE* messages, TextOutput& out, Counts& counts) {
    const OpenPacket& packet = openPacketState();
    for (int slot = 0; slot < packet.info.conferenceCount; ++slot) {
        const Conference& conference = packet.conferences[slot];
        for (int n = 0; n < conference.messageCount; ++n) {
            MessageOutcome outcome = convertMessage(messages, out, conference, counts);
            if (outcome == MESSAGE_NO_HEADER) {
                writeString("\n\rCan't read message header in MESSAGES.DAT file.");
                writeFormatted("\n\r    Conference: %d [%s]", slot, conference.name);
                writeFormatted("\n\r     Message #: %d", conference.messageCount);
                discardOutput(out);
                return 0;
            }
            if (outcome == MESSAGE_SHORT_TEXT) {
                showPacketError("\n\n\rNo messages found [incompatible format?]");
                closeOutput(out);
                return 0;
            }
        }
    }
    return 1;
}

int convertOpenFiles(FILE* messages, TextOutput& out) {
    uint8_t copyright[QWK_BLOCK];
    if (std::fread(copyright, 1, QWK_BLOCK, messages) != QWK_BLOCK) {
        showPacketError("\n\n\rCan't read Sparkware's copyright in MESSAGES.DAT.");
        discardOutput(out);
        return 0;
    }
    Counts counts;
    if (!convertConferences(messages, out, counts)) return 0;
    if (!closeOutput(out)) {
        setStatusRegion(16, 9, 67, 14);
        writeString("\n\rUnable to write MESSAGES.TXT: the disk may be full.");
        unlink(TEXT_FILE_NAME);
        return 0;
    }
    if (counts.total() == 0) {
        showPacketError("\n\n\rNo messages found [incompatible format?]");
        unlink(TEXT_FILE_NAME);
        return 0;
    }
    clearWindow();
    writeFormatted("\r Public Messages: %ld", counts.publicMessages);
    writeFormatted("\n\rPrivate Messages: %ld", counts.privateMessages);
    writeFormatted("\n\r  Total Messages: %ld\n\n", counts.total());
    packetInfo().textConverted = true;
    return 1;
}

int convertInWindow() {
    setStatusRegion(14, 7, 67, 14);
    writeString("     Reading and converting Qwk packet\n\n");
    setStatusRegion(21, 9, 67, 14);
    static TextOutput out;
    out.used = 0;
    out.failed = false;
    out.descriptor = open(TEXT_FILE_NAME, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out.descriptor < 0) {
        setStatusRegion(16, 9, 67, 14);
        writeString("\n\rUnable to open MESSAGES.TXT for output.");
        return 0;
    }
    putPacketLines(out, packetInfo());
    FILE* messages = openMessagesFile("rb");
    if (!messages) {
        showPacketError("\n\n\rUnable to open required file MESSAGES.DAT.");
        closeOutput(out);
        return 0;
    }
    static char readBuffer[1 << 20];
    std::setvbuf(messages, readBuffer, _IOFBF, sizeof readBuffer);
    int result = convertOpenFiles(messages, out);
    std::fclose(messages);
    return result;
}

}  // namespace

int convertToText() {
    TextWindow window;
    if (!openStatusWindow(window)) return 0;
    int result = convertInWindow();
    closeStatusWindow(window);
    return result;
}

void runReadTextCommand() {
    if (!packetInfo().textConverted && !convertToText()) return;
    if (config().editorCommand[0]) runShown(config().editorCommand, TEXT_FILE_NAME);
}
