// Threads: which messages answer which, from the links messages carry.
// A message names what it answers by the id of that message (HEADERS.DAT's
// In-Reply-To, else an @REPLY line) or, failing a message with that id in
// the packet, by the answered message's number in its own conference (the
// header's reference number). Pure functions over link records.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace brindlex {

// The links of one message, ids kept as hashes so a record stays small.
struct MessageLink {
    uint64_t id = 0;       // of this message; 0 when it has none
    uint64_t answers = 0;  // id of the message it answers; 0 when none
    uint32_t number = 0;   // its message number; 0 for none (a stored reply)
    uint32_t reference = 0;  // number of the answered message; 0 when none
    uint16_t conference = 0;
};

// One row of a thread: the link's place in the records and how many
// answers deep it stands below the first message.
struct ThreadRow {
    int link;
    int depth;
};

// The deepest indentation a thread list shows; deeper answers stand there.
constexpr int THREAD_DEPTH_SHOWN = 8;

// threads.cpp
// An id as the records hold it: blanks around it do not count; 0 for none.
uint64_t linkIdHash(std::string_view id);
// What each message answers: the place of that message in the records, or
// -1 when it starts a thread (it answers nothing, or nothing in the packet,
// or only itself).
std::vector<int> answeredLinks(const std::vector<MessageLink>& links);
// The thread of the message at shown: the first message of its
// conversation, then each answer under what it answers, in record order
// among answers to the same message. A loop of answers (A answers B
// answers A) starts at its earliest message. Empty when shown is no place
// in the records.
std::vector<ThreadRow> buildThread(const std::vector<MessageLink>& links, int shown);
// The same from what answeredLinks gave, for a caller that keeps it.
std::vector<ThreadRow> buildThreadFrom(std::vector<int> answered, int shown);

}  // namespace brindlex
