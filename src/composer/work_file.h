// Files the composer keeps in the work directory: named by bare name (a
// file of the work directory, see qwk/work_directory.h), opened never
// through a link, read whole as bytes.
#pragma once

#include <string>

namespace brindlex {

constexpr const char* MESSAGE_TEXT_FILE = "MESSAGE.XXX";
constexpr const char* MESSAGE_BLOCK_FILE = "MESSAGE.YYY";

// Larger texts are no message a board would take; they are refused whole.
constexpr long MAX_MESSAGE_TEXT_BYTES = 4L * 1024 * 1024;
// A reply file is read whole only to list its replies; far beyond any
// user's replies.
constexpr long MAX_REPLY_FILE_BYTES = 256L * 1024 * 1024;

// Files are opened with openMember (qwk/member_file.h): never through a link.
bool workFileExists(const char* name);
// -1 when the file cannot be examined.
long workFileSize(const char* name);
// Cuts the file back to length; used to undo a write that failed half-way.
bool truncateWorkFile(const char* name, long length);

enum TextReadResult { TEXT_READ_OK, TEXT_READ_MISSING, TEXT_READ_FAILED, TEXT_READ_TOO_LARGE };

// The whole file as bytes; files larger than maxBytes are not read.
TextReadResult readWorkFile(const char* name, std::string& bytes, long maxBytes = MAX_MESSAGE_TEXT_BYTES);

}  // namespace brindlex
