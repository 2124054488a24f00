/*
 * Derives the names of a reply packet and its members from the board id and the member table, so a
 * new row needs no change here.
 */
#include "qwk/reply_members.h"

namespace brindlex {

std::string replyMemberName(const std::string& bbsId, const ReplyMember& member) { return bbsId + member.extension; }

std::string replyMemberName(const std::string& bbsId, ReplyMemberKind kind) {
    for (const ReplyMember& member : REPLY_MEMBERS)
        if (member.kind == kind) return replyMemberName(bbsId, member);
    return "";
}

std::string replyMemberStoredName(const std::string& bbsId, const ReplyMember& member) {
    // For "MYBBS" the headings row gives HEADERS.DAT here but MYBBS.HDR in the work directory.
    return member.storedName ? member.storedName : replyMemberName(bbsId, member);
}

std::string replyPacketName(const std::string& bbsId) { return bbsId + ".REP"; }

}  // namespace brindlex
