// The reply file bbsId.MSG read back into its records, and written out
// again from them: the board id block, then each reply's header block and
// text blocks. Pure: over the file's bytes. Bytes after the last whole
// record (a file cut short, a block count that lies) are kept as they
// stand, so a rewrite never loses them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qwk/formats.h"

namespace brindlex {

struct StoredReply {
    QwkHeader header;
    std::string blocks;  // its text blocks as stored, whole blocks of 128 bytes
    uint64_t offset;     // of its header block in the file
};

struct ReplyFileImage {
    std::string idBlock;  // the first block (shorter only in a file shorter than a block)
    std::vector<StoredReply> replies;
    std::string rest;  // the bytes after the last whole record, as they stand
};

// reply_file.cpp
// A record counts when its header's block count is a number from 1 that
// stays within the file and its active flag is a header's; the walk stops
// at the first that is not, and what follows is the rest.
ReplyFileImage parseReplyFile(std::string_view bytes);
// The file's bytes; each reply's offset is set to where it now stands and
// its block count, where it no longer holds, to its blocks.
std::string replyFileBytes(ReplyFileImage& image);
// The text of a reply as lines: split at the QWK line end (at LF for a
// UTF-8 reply), the blanks that fill its last block left out.
std::vector<std::string> replyTextLines(const StoredReply& reply, bool utf8);
// The same text as a DOS text file (CR LF line ends), for the editor.
std::string replyDosText(const StoredReply& reply, bool utf8);

// A rewrite of the reply file and its headings file as one step, even
// when the program is killed half-way: both new files are written whole
// under the names below, then the reply file's replaces the old one (from
// that moment the rewrite has happened), then the headings file's (an
// empty one meaning no headings file).
constexpr const char* REWRITE_SUFFIX = ".NEW";
// False, with the old files as they were, when a new file cannot be
// written or the reply file not put in place.
bool rewriteReplyFiles(const std::string& replyName, const std::string& replyBytes,
                       const std::string& headingsName, const std::string& headingsBytes);
// Finishes a rewrite a killed program left: the headings file follows the
// reply file it was written for, and new files of a rewrite that had not
// happened are removed. Called before the reply files are read or packed.
void finishReplyRewrite(const std::string& replyName, const std::string& headingsName);

}  // namespace brindlex
