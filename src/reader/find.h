// Find: F2 asks for a text and where to look, the search runs (with its
// progress window when long), and the messages found come as a list in
// the Go To list's style; F3 in the reader goes on to the next of them.
#pragma once

#include <string>

#include "qwk/message_index.h"
#include "qwk/packet_search.h"

namespace brindlex {

// find.cpp
// F2 in the conference list: a search of the whole packet, then the found
// list; each message chosen is read in the reader, and the list comes back
// when the reader is left, until Esc.
void findFromConferenceList();
// F2 in the reader: a search of the packet or of the conference being
// read, then the found list. True when a message was chosen: its
// conference's index is loaded and message names it.
bool findFromReader(MessageRef& message);
// F3 in the reader: the found message after the one shown last, from the
// last to the first once, then a notice. True when message names the next.
bool findNext(MessageRef& message);
// The found list's line of a message: conference, number, From, Subject,
// in the list's inner width.
std::string foundLine(const FoundMessage& found);

}  // namespace brindlex
