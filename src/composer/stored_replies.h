// The messages stored for the open packet, read back from its reply file
// to be listed, shown, edited and deleted before they go to the board.
// Every change rewrites the reply file and the replies' headings file
// whole: each new file is written beside the old one first, and only once
// both are whole do they take the old ones' places.
#pragma once

#include <string>
#include <vector>

#include "qwk/reply_file.h"
#include "qwk/reply_headers.h"

namespace brindlex {

struct StoredReplies {
    ReplyFileImage file;
    std::vector<ReplyHeading> headings;  // one a reply: its whole To and Subject
};

enum StoredKind { STORED_MESSAGE, STORED_CARBON_COPY, STORED_REQUEST };

enum RepliesRead {
    REPLIES_READ,
    REPLIES_NONE,        // no reply file, or one without a reply
    REPLIES_UNREADABLE,  // it cannot be read (or is beyond any user's replies)
};

// stored_replies.cpp
RepliesRead readStoredReplies(StoredReplies& replies);
// A request to the Lakota door (ADD or DROP to its control name), a carbon
// copy (the text of the message before it, answering none), or a message.
StoredKind storedKind(const StoredReplies& replies, size_t index);
// The reply's text blocks replaced by those of the text (LF line ends, as
// the editor left it); its header keeps everything but its block count.
// utf8: the text is UTF-8. The reply goes out in UTF-8 when it is, or when
// its whole fields need it, its section's fields turned to match. False,
// with replies and the files as they were, when the files could not be
// rewritten.
bool replaceStoredText(StoredReplies& replies, size_t index, const std::string& text, bool utf8 = false);
// The reply taken out; the last one leaves the board id block alone.
bool deleteStoredReply(StoredReplies& replies, size_t index);

// stored_edit.cpp
// E in the list: the reply's text (its tag line too) in the editor, as a
// message's text is edited, and what the editor saved stored in its place.
// An editor that fails, or leaves no text or an empty one, leaves the
// stored text as it was; each outcome but a change or none has its box.
void editStoredReply(StoredReplies& replies, size_t index);

}  // namespace brindlex
