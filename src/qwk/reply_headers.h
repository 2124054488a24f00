// HEADERS.DAT in the reply packet, as boards read it beside bbsId.MSG: one
// section per reply, in the file's order, named by the offset of the
// reply's header block in bbsId.MSG, each with Utf8 (false or true), the
// whole To and Subject, and In-Reply-To when the answered message has a
// Message-ID. While the packet is open the file is bbsId.HDR in the work
// directory, because the packet's own HEADERS.DAT has the name there.
// A reply packet of code page 437 replies whose fields fit the header and
// that answer no message with a Message-ID carries no such file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qwk/reply_file.h"

namespace brindlex {

constexpr const char* REPLY_HEADERS_MEMBER = "HEADERS.DAT";
constexpr const char* REPLY_HEADERS_EXTENSION = ".HDR";

struct ReplyHeading {
    uint64_t offset;  // of the reply's header block in bbsId.MSG
    std::string to, subject;  // whole; UTF-8 when utf8 is set, else code page 437
    bool utf8 = false;        // the reply's fields and text are UTF-8, its lines ended by LF
    std::string inReplyTo;    // the answered message's Message-ID; empty when it has none
};

// reply_headers.cpp
// Whether this reply needs a section: a To or a Subject longer than its
// header field, UTF-8, or an answered Message-ID.
bool needsReplyHeadings(const ReplyHeading& heading);
// The section of one reply, as DOS text lines; control bytes in the values
// become blanks, so that no value can end its line or start another.
std::string replyHeadingSection(const ReplyHeading& heading);
// The whole file for the replies of a reply file, a section each; empty
// when none of them needs one.
std::string replyHeadersDat(const std::vector<ReplyHeading>& headings);
// The heading of each record of a reply file as it is stored: its whole
// fields, Utf8 and In-Reply-To from its section of headersDat (the reply
// packet's HEADERS.DAT, may be empty), else its 25-character header fields.
std::vector<ReplyHeading> storedReplyHeadings(const ReplyFileImage& replyFile, std::string_view headersDat);

}  // namespace brindlex
