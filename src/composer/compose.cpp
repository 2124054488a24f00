#include "composer/compose.h"

#include <cstdio>
#include <cstring>

#include "composer/fields.h"
#include "composer/quote.h"
#include "composer/reply_record.h"
#include "composer/taglines.h"
#include "composer/utf8_reply.h"
#include "composer/work_file.h"
#include "config/config.h"
#include "config/dialogs/dialog_frame.h"
#include "config/dialogs/dialogs.h"
#include "qwk/control_file.h"
#include "qwk/long_fields.h"
#include "qwk/member_file.h"
#include "qwk/message_index.h"
#include "qwk/packet.h"
#include "qwk/screens/editor_run.h"
#include "qwk/screens/conference_pick.h"
#include "qwk/screens/session_access.h"
#include "qwk/work_directory.h"
#include "services/cp437.h"
#include "spitfire/net_status.h"

namespace brindlex {

namespace {

constexpr const char* REQUEST_TEXT = "\n\r";  // two empty lines once the tag line follows

void showEditorNotStarted() {
    showProblemNotice("Editor", "The editor could not be started. Check the editor\n\rcommand in the Configure menu."
                                "\n\n\rThe message was not sent.");
}

void showEditorFailed(int status) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "The editor ended with an error (status %d).\n\n\rWhat it saved is offered for sending; choose"
                  "\n\rCancel This Message to drop it.",
                  status);
    showProblemNotice("Editor", text);
}

void showTextRefused(const char* why) {
    char text[300];
    std::snprintf(text, sizeof text, "MESSAGE.XXX %s\n\n\rThe message was not sent.", why);
    showProblemNotice("Message Text", text);
}

void showMarkNotSaved() {
    showProblemNotice("Reply Stored",
                      "The reply was stored, but its replied mark could not\n\rbe written to MESSAGES.DAT.");
}

// MESSAGE.XXX anew with the given text, as a DOS text file.
bool createMessageText(const std::string& text) {
    std::remove(workPath(MESSAGE_TEXT_FILE).c_str());
    FILE* file = openMember(workPath(MESSAGE_TEXT_FILE), "wb");
    if (!file) return false;
    bool written = writeBytes(file, dosText(text));
    return closeChecked(file) && written;
}

bool chooseDestination(Composition& composition) {
    int choice = pickConference();
    if (choice <= 0) return false;
    composition.conferenceIndex = choice - 1;
    return true;
}

// Routed mail without a node number goes out all the same, after the notice.
void settleNodeNumber(Composition& composition, bool found) {
    // Kept for askSendAs, which is told later whether the node was found.
    composition.nodeVerified = found;
    if (!found) {
        composition.nodeNumber[0] = '\0';
        showCannotVerify();
    }
}

bool prepareNewMessage(Composition& composition) {
    if (!chooseDestination(composition)) return false;
    composition.netStatus = askNetStatus(nullptr);
    if (composition.netStatus == NET_CANCEL) return false;
    if (composition.netStatus == NET_ROUTED)
        settleNodeNumber(composition, askNodeNumber(composition.nodeNumber, composition.conferenceIndex));
    if (!askRecipientAndSubject(composition)) return false;
    // A carbon copy starts on the text just stored, tag line included.
    if (composition.kind == COMPOSE_NEW) std::remove(workPath(MESSAGE_TEXT_FILE).c_str());
    return true;
}

bool isAnswerable(MessageRef answered) {
    return answered.position >= 0 && answered.position < messagesIndexed(messageIndex()) && answered.conference >= 0 &&
           answered.conference < packetInfo().conferenceCount;
}

bool prepareReply(Composition& composition, MessageRef answered) {
    if (!isAnswerable(answered)) {
        showProblemNotice("Reply", "The conference of this message is not in the packet,\n\rso it cannot be "
                                   "answered here.");
        return false;
    }
    composition.answered = answered;
    composition.conferenceIndex = answered.conference;
    const uint32_t block = messageIndex().entries[static_cast<size_t>(answered.position)].block;
    const QwkHeader header = messageHeader(packetSession(), answered.position);
    composition.netStatus = askNetStatus(&header);
    if (composition.netStatus == NET_CANCEL) return false;
    // The whole names and subject, as the packet carries them beyond the
    // header's 25 characters; the reply's header takes what fits.
    LongFields whole = messageLongFields(packetSession(), header, block);
    composition.to = trimTrailingSpace(whole.from);
    composition.subject = trimTrailingSpace(whole.subject);
    composition.answeredRecipient = trimTrailingSpace(whole.to);
    composition.answeredMessageId = whole.messageId;
    const bool utf8Board = boardReadsUtf8Replies();
    if (utf8Board) {
        composition.toUtf8 = whole.fromUtf8;
        composition.subjectUtf8 = whole.subjectUtf8;
        composition.answeredRecipientUtf8 = whole.toUtf8;
    }
    copyText(composition.answeredDate, sizeof composition.answeredDate,
             std::string(header.date, sizeof header.date));
    if (composition.netStatus == NET_ROUTED)
        settleNodeNumber(composition, findShilohNode(composition.nodeNumber, answered.conference));

    // A UTF-8 message is quoted with its own characters where the reply can
    // keep them: to a board that reads UTF-8, through an editor that does.
    bool utf8Quote = utf8Board && localeIsUtf8() && (whole.utf8 || !whole.fromUtf8.empty() || !whole.toUtf8.empty());
    std::string quote = utf8Quote ? utf8ReplyQuote(composition, messageUtf8Lines(packetSession(), answered.position))
                                  : replyQuote(composition);
    if (!createMessageText(quote)) {
        showFileError();
        return false;
    }
    return true;
}

bool prepareRequest(Composition& composition) {
    if (!chooseDestination(composition)) return false;
    composition.to = boundedText(packetInfo().controlName, sizeof packetInfo().controlName);
    composition.subject = composition.kind == COMPOSE_ADD ? "ADD" : "DROP";
    composition.sendAs = SEND_PRIVATE;
    composition.netStatus = NET_LOCAL_ECHO;
    if (!createMessageText(REQUEST_TEXT)) {
        showFileError();
        return false;
    }
    return true;
}

// What the editor left is offered as it stands, an empty text too; only a
// text no board would take is refused.
bool checkEditedText() {
    // Read only to learn whether the text is acceptable; the bytes are dropped and storing works
    // from the file again.
    std::string bytes;
    switch (readWorkFile(MESSAGE_TEXT_FILE, bytes)) {
        case TEXT_READ_OK: return true;
        case TEXT_READ_MISSING: return false;  // left without saving: nothing to ask
        case TEXT_READ_TOO_LARGE: showTextRefused("is larger than 4 MB."); return false;
        case TEXT_READ_FAILED: showFileError(); return false;
    }
    return false;
}

// With no tag line set, a message offers the lines of TAGLINES; Esc there
// takes none. A carbon copy keeps the tag line of the text it copies.
void chooseTagline(Composition& composition) {
    if (composition.kind == COMPOSE_CARBON_COPY || !composition.tagline.empty()) return;
    const std::vector<std::string> taglines = readTaglines();
    std::string chosen;
    if (pickTagline(taglines, randomTaglineIndex(taglines.size()), chosen)) composition.tagline = chosen;
}

bool runEditorStep(Composition& composition) {
    // Only an editor that never started stops the message: what an editor's
    // exit status means varies (vim ends with 1 after any error seen on the
    // way), so an error is told and the text is still offered, never lost.
    EditorRun run = runEditorOn(MESSAGE_TEXT_FILE, true, boardReadsUtf8Replies());
    if (!run.textConverted) return false;
    if (run.exitStatus == SHELL_COMMAND_NOT_FOUND) {
        showEditorNotStarted();
        return false;
    }
    if (!checkEditedText()) return false;
    if (run.exitStatus != 0) showEditorFailed(run.exitStatus);
    if (run.replaced > 0) showCharactersReplaced(run.replaced);
    const std::optional<QwkHeader> answered = answeredHeaderOf(composition);
    composition.sendAs = askSendAs(answered ? &*answered : nullptr, composition.nodeVerified);
    if (composition.sendAs == SEND_CANCEL) return false;
    chooseTagline(composition);
    return true;
}

// A Lakota reply to a message addressed to the user may take it off the queue.
bool offersDeletion(const Composition& composition) {
    const std::optional<QwkHeader> answered = answeredHeaderOf(composition);
    if (!answered || packetInfo().lakotaDoor == 0) return false;
    return trimmedField(answered->toName, sizeof answered->toName) == packetInfo().userName;
}

// The tag line, the text blocks and the reply record, each step undone when
// it fails; the steps done are not repeated when the user stores again.
StoreResult storeSteps(Composition& composition, bool& tagged, bool& asked) {
    StoreResult result = STORE_OK;
    if (!tagged) {
        result = appendTagline(composition.tagline);
        if (result != STORE_OK) return result;
        tagged = true;
    }
    int blockCount = makeTextBlocks(result, composition);
    if (blockCount < 0) return result;
    if (!asked && offersDeletion(composition)) composition.deleteFromQueue = askDeleteOriginal();
    asked = true;
    return storeReply(composition, blockCount);
}

bool storeMessage(Composition& composition) {
    bool tagged = composition.kind == COMPOSE_CARBON_COPY, asked = false;
    std::string keptAs, problem;
    for (StoreResult result; (result = storeSteps(composition, tagged, asked)) != STORE_OK;) {
        if (keptAs.empty() && problem.empty()) keptAs = keepUnsentText(problem);
        if (!askStoreAgain(result, keptAs, problem)) return false;
    }
    // Stored at last: the copy kept meanwhile has done its work.
    if (!keptAs.empty()) std::remove(keptAs.c_str());
    if (composition.kind == COMPOSE_REPLY && !markReplied(composition.answered, composition.deleteFromQueue))
        showMarkNotSaved();
    countAutoUpdate();
    return true;
}

bool compose(ComposeKind kind, MessageRef answered) {
    if (config().editorCommand[0] == '\0' || !packetInfo().packetOpen) return false;
    Composition composition{};
    composition.kind = kind;
    composition.answered = NO_MESSAGE_REF;
    composition.netStatus = NET_MAIL;
    composition.sendAs = SEND_PUBLIC;
    composition.tagline = std::string(boundedText(config().tagline, CONFIG_STRING_BYTES));
    copyText(composition.dateText, sizeof composition.dateText, currentDateText());
    copyText(composition.timeText, sizeof composition.timeText, currentTimeText());

    bool prepared = false;
    switch (kind) {
        case COMPOSE_NEW:
        case COMPOSE_CARBON_COPY: prepared = prepareNewMessage(composition); break;
        case COMPOSE_REPLY: prepared = prepareReply(composition, answered); break;
        case COMPOSE_ADD:
        case COMPOSE_DROP: return prepareRequest(composition) && storeMessage(composition);
    }
    return prepared && runEditorStep(composition) && storeMessage(composition);
}

}  // namespace

void showCharactersReplaced(size_t count) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "This board reads messages in code page 437 alone:\n\r%zu character%s of the text that it lacks %s\n\r"
                  "sent as \"?\".",
                  count, count == 1 ? "" : "s", count == 1 ? "is" : "are");
    showProblemNotice("Message Text", text);
}

bool composeMessage(ComposeKind kind) { return compose(kind, NO_MESSAGE_REF); }

bool composeReply(MessageRef answered) { return compose(COMPOSE_REPLY, answered); }

void composeCarbonCopies() {
    while (composeMessage(COMPOSE_CARBON_COPY)) {
    }
}

void sendNewMessage() { composeMessage(COMPOSE_NEW); }

}  // namespace brindlex
