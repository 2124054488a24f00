// The stored replies before they go: Alt-R lists them, to read, edit and
// delete; Alt-T keeps the tag line of the message shown in TAGLINES.
#pragma once

#include <string>
#include <vector>

#include "composer/stored_replies.h"

namespace brindlex {

// stored_list.cpp
// Alt-R in the conference list and the reader: the "Replies" list, or a
// notice when there is none. The screen is as it was afterwards.
void showStoredReplies();
// The name of the reply's conference; its number when none is listed.
std::string storedConferenceName(const QwkHeader& header);
// A To or Subject as the screen shows it: in code page 437.
std::string shownField(const ReplyHeading& heading, const std::string& value);
// The line of a reply in the list: conference, To, Subject, its number of
// lines and its mark (a carbon copy, a request to the Lakota door).
std::string storedReplyLine(const StoredReplies& replies, size_t index);

// stored_view.cpp
// Enter in the list: the reply on the reader screen as it will reach the
// board, until Esc. position and count go to "Number :" and "Of :".
void viewStoredReply(const StoredReplies& replies, size_t index);

// tagline_keep.cpp
// Alt-T in the reader: the tag line of the message shown into TAGLINES,
// and a box that says what came of it.
void keepShownTagline();

}  // namespace brindlex
