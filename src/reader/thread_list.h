// F9 in the reader: the thread of the message shown as a list in the Go
// To list's style, the first message of the conversation at the top, each
// answer indented under what it answers, the shown message highlighted.
#pragma once

#include <string>

#include "qwk/message_index.h"
#include "qwk/packet_links.h"

namespace brindlex {

// thread_list.cpp
// True when a message of the thread was chosen: message names it (its
// conference's index loaded when the one held does not have it).
bool chooseFromThread(MessageRef& message);
// A line of the thread list: number (or "reply" for one stored), the
// indentation of its depth, From and Subject.
std::string threadLine(const ThreadMessage& message, const std::string& from, const std::string& subject);

}  // namespace brindlex
