// The whole To and Subject of replies whose values do not fit the 25
// characters of the header: HEADERS.DAT in the reply packet, beside
// bbsId.MSG, one section per reply named by the offset of its header
// block in bbsId.MSG. While the packet is open the file is bbsId.HDR in
// the work directory, because the packet's own HEADERS.DAT has the name
// there. Reply packets of classic-length replies carry no such file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* REPLY_HEADERS_MEMBER = "HEADERS.DAT";
constexpr const char* REPLY_HEADERS_EXTENSION = ".HDR";

struct ReplyHeading {
    uint64_t offset;  // of the reply's header block in bbsId.MSG
    std::string to, subject;
};

// reply_headers.cpp
// "MYBBS.HDR" for the board id "MYBBS".
std::string replyHeadersFileName(const std::string& bbsId);
// True when the To or the Subject is longer than its header field.
bool needsReplyHeadings(std::string_view to, std::string_view subject);
// The section of one reply, as DOS text lines; control bytes in the values
// become blanks, so that no value can end its line or start another.
std::string replyHeadingSection(const ReplyHeading& heading);
// The headings of the replies in the bytes of a reply file, from their
// 25-character fields; the walk stops at a header whose block count is
// no number or runs past the end.
std::vector<ReplyHeading> replyFileHeadings(std::string_view replyFile);
