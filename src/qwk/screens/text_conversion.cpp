/*
 * Runs the packet's conversion to text inside a status window and reports how it ended. The
 * converter calls back with its message count, which is redrawn on one line, and its result then
 * selects the closing text. Only a finished conversion counts as success, and the read command
 * starts the editor only after one, new or earlier.
 */
#include "qwk/screens/text_conversion.h"

#include "config/config.h"
#include "qwk/convert_text.h"
#include "qwk/packet.h"
#include "qwk/screens/editor_run.h"
#include "qwk/screens/packet_status.h"
#include "qwk/screens/session_access.h"
#include "ui/console.h"

namespace brindlex {

namespace {

constexpr const char* PACKET_ERROR = "\rPacket Error !             ";

void showProgress(long messagesWritten) {
    writeFormatted("\rWriting message: %ld", messagesWritten);
    presentScreen();
}

void showPacketError(const char* reason) {
    setStatusRegion(17, 9, 67, 14);
    writeString(PACKET_ERROR);
    writeString(reason);
}

void showMessageFailure(const ConvertResult& result) {
    // The counter as it stood when the last message was begun.
    const long begun = result.publicMessages + result.privateMessages;
    // The total includes the message that failed: with 3 public and 2 private begun, the counter
    // goes back to 4. With none begun there is no counter to restore.
    if (begun > 0) writeFormatted("\rWriting message: %ld", begun - 1);
    if (result.outcome == CONVERT_SHORT_TEXT) return showPacketError("\n\n\rNo messages found [incompatible format?]");
    // Only a header failure gets this far, and its conferenceSlot must be a valid index into the
    // open packet's conferences.
    const Conference& conference = openPacketState().conferences[static_cast<size_t>(result.conferenceSlot)];
    writeString("\n\rCan't read message header in MESSAGES.DAT file.");
    writeFormatted("\n\r    Conference: %d [%s]", result.conferenceSlot, conference.name.c_str());
    writeFormatted("\n\r     Message #: %u", conference.messageCount);
}

void showOutcome(const ConvertResult& result) {
    switch (result.outcome) {
        case CONVERT_DONE:
            clearWindow();
            writeFormatted("\r Public Messages: %ld", result.publicMessages);
            writeFormatted("\n\rPrivate Messages: %ld", result.privateMessages);
            writeFormatted("\n\r  Total Messages: %ld\n\n", result.publicMessages + result.privateMessages);
            return;
        case CONVERT_NOT_CREATED:
            setStatusRegion(16, 9, 67, 14);
            return writeString("\n\rUnable to open MESSAGES.TXT for output.");
        case CONVERT_NO_MESSAGES_FILE: return showPacketError("\n\n\rUnable to open required file MESSAGES.DAT.");
        case CONVERT_NO_COPYRIGHT: return showPacketError("\n\n\rCan't read Sparkware's copyright in MESSAGES.DAT.");
        case CONVERT_NO_HEADER:
        case CONVERT_SHORT_TEXT: return showMessageFailure(result);
        case CONVERT_NOT_WRITTEN:
            setStatusRegion(16, 9, 67, 14);
            return writeString("\n\rUnable to write MESSAGES.TXT: the disk may be full.");
        case CONVERT_NO_MESSAGES: return showPacketError("\n\n\rNo messages found [incompatible format?]");
    }
}

}  // namespace

bool convertToText() {
    TextWindow window;
    // Without a window nothing is converted, and the caller sees the same false as for a failed
    // conversion.
    if (!openStatusWindow(window)) return false;
    setStatusRegion(14, 7, 67, 14);
    writeString("     Reading and converting Qwk packet\n\n");
    setStatusRegion(21, 9, 67, 14);
    const ConvertResult result = convertPacketText(packetSession(), showProgress);
    showOutcome(result);
    closeStatusWindow(window);
    return result.outcome == CONVERT_DONE;
}

void runReadTextCommand() {
    if (!packetInfo().textConverted && !convertToText()) return;
    // With no editor command set, the command ends here and the converted text stays for later.
    if (config().editorCommand[0]) runEditorOn(TEXT_FILE_NAME);
}

}  // namespace brindlex
