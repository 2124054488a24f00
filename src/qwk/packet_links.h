// The threads of the open packet: the links of the messages of one
// conference, gathered when a thread of it is first asked for and kept
// until the packet closes (about 40 bytes a message of that conference),
// with the replies stored so far read afresh each time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qwk/formats.h"
#include "qwk/threads.h"

namespace brindlex {

struct Session;

// The links of the messages of one conference, in MESSAGES.DAT's order,
// and what each answers (answeredLinks).
struct ConferenceLinks {
    int conference = -1;  // its number; -1 when none is held
    std::vector<MessageLink> links;
    std::vector<uint32_t> blocks;  // header block of each
    std::vector<int> answered;
};

// A message of a thread: in MESSAGES.DAT (block), or a reply stored in the
// reply file (block 0); its header either way.
struct ThreadMessage {
    uint32_t block;
    int depth;
    QwkHeader header;
};

// packet_links.cpp
// The thread of the message of that header block, first message first;
// shownRow is the row of that message. Empty when it cannot be read.
std::vector<ThreadMessage> messageThread(Session& session, uint32_t block, int& shownRow);
// The links held, dropped at close.
void forgetConferenceLinks(ConferenceLinks& links);

}  // namespace brindlex
