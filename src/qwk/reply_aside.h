// An old reply packet is never replaced by a new one unless its replies
// went into the new one: otherwise it is kept beside it under the next of
// the numbered names boards use for earlier reply packets, bbsId.RE0 to
// bbsId.RE9, and past those bbsId.RE10 on: a user who declined ten times
// still loses no reply.
#pragma once

#include <string>

namespace brindlex {

constexpr int REPLY_ASIDE_NAMES = 1000;

struct ReplyAside {
    bool kept;
    std::string keptAs;   // the new full name when kept
    std::string problem;  // why it could not be kept, when not
};

// Renames replyPacket (a path ending in .REP) to the first of its numbered
// names that does not exist yet; an existing one is never overwritten.
ReplyAside keepReplyPacketAside(const std::string& replyPacket);
// The lines for the status window or a box: where the old packet now is,
// or why it could not be kept.
std::string replyAsideText(const ReplyAside& aside);

}  // namespace brindlex
