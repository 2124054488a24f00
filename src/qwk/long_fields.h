// The whole To, From and Subject of a message, in code page 437: from
// HEADERS.DAT, else from the QWKE kludge lines at the top of its text,
// else the 25-character fields of its header (as stored, blank-padded).
// UTF-8 values are decoded. Its Message-ID and In-Reply-To: from
// HEADERS.DAT, else from its "@MSGID:" and "@REPLY:" lines.
#pragma once

#include <cstdint>
#include <string>

#include "qwk/formats.h"
#include "qwk/headers_dat.h"
#include "qwk/message_text.h"

namespace brindlex {

struct Session;

struct LongFields {
    std::string to, from, subject;
    // As the board wrote them (empty when it gave none), for a reply's
    // In-Reply-To and the threads.
    std::string messageId, inReplyTo;
    // The whole To, From and Subject as the board wrote them in UTF-8, where
    // they hold a character code page 437 lacks; empty otherwise.
    std::string toUtf8, fromUtf8, subjectUtf8;
    bool utf8 = false;  // the message's text is UTF-8
};

// long_fields.cpp
// The choice for a message from its header, its HEADERS.DAT section (may
// be null) and its decoded text.
LongFields chooseLongFields(const QwkHeader& header, const HeaderSection* section, const MessageText& text);
// The charset HEADERS.DAT gives the message, CHARSET_UNMARKED when none.
BodyCharset sectionCharset(const HeaderSection* section);
// For the message whose header block is at block in MESSAGES.DAT of the
// open packet.
LongFields messageLongFields(Session& session, const QwkHeader& header, uint32_t block);
// The same for the message whose text is in the session's message lines,
// from the kludge lines taken off it there: its body is not read again.
LongFields shownLongFields(Session& session, const QwkHeader& header, uint32_t block);

}  // namespace brindlex
