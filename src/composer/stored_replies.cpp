/*
 * Reads the open packet's stored replies, tells their kinds apart, and replaces or deletes one.
 * The replies and their headings run in parallel under the same index, so both must change
 * together. A change is made on a copy that rewrite() puts on disk; the caller's object takes it
 * over only after that succeeds, which keeps memory and files in step. After a delete, each later
 * reply's index is one lower.
 */
#include "composer/stored_replies.h"

#include <cstdio>
#include <cstring>

#include "composer/fields.h"
#include "composer/reply_record.h"
#include "composer/work_file.h"
#include "qwk/packet.h"
#include "qwk/reply_members.h"
#include "qwk/screens/session_access.h"
#include "qwk/work_directory.h"
#include "services/cp437.h"

namespace brindlex {

namespace {

std::string headingsFileName() { return workPath(replyMemberName(packetInfo().bbsId, REPLY_HEADINGS)); }

bool rewrite(StoredReplies& changed) {
    const std::string replyName = replyFileName();
    if (replyName.empty()) return false;
    const std::string replyBytes = replyFileBytes(changed.file);
    // Keep this after replyFileBytes and before replyHeadersDat: a changed length shifts every
    // reply behind it, and each heading must carry its own reply's offset. Deleting a header and
    // three text blocks, for example, moves the later ones 512 bytes forward.
    for (size_t i = 0; i < changed.headings.size(); ++i) changed.headings[i].offset = changed.file.replies[i].offset;
    return rewriteReplyFiles(replyName, replyBytes, headingsFileName(), replyHeadersDat(changed.headings));
}

}  // namespace

RepliesRead readStoredReplies(StoredReplies& replies) {
    replies = {};
    const std::string name = replyFileName();
    if (name.empty()) return REPLIES_NONE;
    // Comes before either file is read, so that both reads below see the pair as this call leaves
    // it.
    finishReplyRewrite(name, headingsFileName());
    std::string bytes;
    switch (readWorkFile(name.c_str(), bytes, MAX_REPLY_FILE_BYTES)) {
        case TEXT_READ_OK: break;
        case TEXT_READ_MISSING: return REPLIES_NONE;
        default: return REPLIES_UNREADABLE;
    }
    replies.file = parseReplyFile(bytes);
    std::string headings;
    // Unreadable headings do not fail the read: storedReplyHeadings gets an empty text and works
    // from the replies alone.
    if (readWorkFile(headingsFileName().c_str(), headings, MAX_REPLY_FILE_BYTES) != TEXT_READ_OK) headings.clear();
    replies.headings = storedReplyHeadings(replies.file, headings);
    return replies.file.replies.empty() ? REPLIES_NONE : REPLIES_READ;
}

// The caller must pass an index within the list; it is not checked here.
StoredKind storedKind(const StoredReplies& replies, size_t index) {
    const StoredReply& reply = replies.file.replies[index];
    const QwkHeader& header = reply.header;
    const std::string subject = trimmedField(header.subject, sizeof header.subject);
    const std::string door = trimmedField(packetInfo().controlName, sizeof packetInfo().controlName);
    // Without the test for an empty door name, a blank To would equal a blank control name.
    if (header.msgNumber[1] == 'L' && (subject == "ADD" || subject == "DROP") && !door.empty() &&
        trimmedField(header.toName, sizeof header.toName) == door)
        return STORED_REQUEST;
    bool answersNone = trimmedField(header.refNumber, sizeof header.refNumber).empty();
    // Comparing with the direct neighbour is enough for several copies: of three equal texts in a
    // row, the third matches the second, which matched the first.
    if (index > 0 && answersNone && reply.blocks == replies.file.replies[index - 1].blocks) return STORED_CARBON_COPY;
    return STORED_MESSAGE;
}

bool replaceStoredText(StoredReplies& replies, size_t index, const std::string& text, bool utf8) {
    if (index >= replies.file.replies.size()) return false;
    ReplyHeading heading = replies.headings[index];
    // An edited text may come back in code page 437 while To or Subject still holds a character
    // that page lacks; the reply then stays in UTF-8.
    const bool fieldsNeedUtf8 =
        heading.utf8 && charactersCp437Lacks(heading.to) + charactersCp437Lacks(heading.subject) > 0;
    const bool goesOutUtf8 = utf8 || fieldsNeedUtf8;
    // Recoding only when the form changes keeps fields already in UTF-8 from being encoded twice.
    if (goesOutUtf8 != heading.utf8) {
        auto recode = goesOutUtf8 ? cp437ToUtf8 : utf8ToCp437;
        heading.to = recode(heading.to);
        heading.subject = recode(heading.subject);
        heading.utf8 = goesOutUtf8;
    }
    std::string blocks = goesOutUtf8 ? utf8TextBlocks(text) : textBlocks(text);
    if (blocks == replies.file.replies[index].blocks && heading.utf8 == replies.headings[index].utf8) return true;
    StoredReplies changed = replies;
    changed.file.replies[index].blocks = std::move(blocks);
    changed.headings[index] = heading;
    if (!rewrite(changed)) return false;
    replies = std::move(changed);
    return true;
}

bool deleteStoredReply(StoredReplies& replies, size_t index) {
    if (index >= replies.file.replies.size()) return false;
    StoredReplies changed = replies;
    changed.file.replies.erase(changed.file.replies.begin() + static_cast<long>(index));
    changed.headings.erase(changed.headings.begin() + static_cast<long>(index));
    if (!rewrite(changed)) return false;
    replies = std::move(changed);
    return true;
}

}  // namespace brindlex
