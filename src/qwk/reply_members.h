// The files of a reply packet, one row each. While a packet is open each
// lies in the work directory as bbsId + its extension; the row says under
// which name bbsId.REP stores it and whether it is packed on its own or
// only beside the replies. The open removes files of these extensions that
// came with the board's packet (a board never sends reply files) and, when
// the user continues an old reply packet, takes each member back out of
// it; the close packs them. A new member is one more row.
#pragma once

#include <string>

#include "qwk/reply_headers.h"

namespace brindlex {

enum ReplyMemberKind { REPLY_MESSAGES, REPLY_DELETIONS, REPLY_HEADINGS };

struct ReplyMember {
    ReplyMemberKind kind;
    const char* extension;   // the work directory's name is bbsId + extension
    const char* storedName;  // its name in bbsId.REP; nullptr: the work directory's name
    bool packedAlone;        // false: packed only when the replies (bbsId.MSG) are
};

// The replies, the deletion records, the replies' long fields.
inline constexpr ReplyMember REPLY_MEMBERS[] = {
    {REPLY_MESSAGES, ".MSG", nullptr, true},
    {REPLY_DELETIONS, ".SDR", nullptr, true},
    {REPLY_HEADINGS, REPLY_HEADERS_EXTENSION, REPLY_HEADERS_MEMBER, false},
};

// reply_members.cpp
// "MYBBS.MSG" for the board id "MYBBS" and REPLY_MESSAGES.
std::string replyMemberName(const std::string& bbsId, ReplyMemberKind kind);
std::string replyMemberName(const std::string& bbsId, const ReplyMember& member);
// The member's name inside the reply packet.
std::string replyMemberStoredName(const std::string& bbsId, const ReplyMember& member);
// "MYBBS.REP": the reply packet, kept aside as MYBBS.RE0 ... when an old
// one must make room.
std::string replyPacketName(const std::string& bbsId);

}  // namespace brindlex
