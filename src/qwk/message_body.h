// Reading a message's text blocks from MESSAGES.DAT: as many as its header
// claims, never more than the file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "qwk/formats.h"

namespace brindlex {

struct Session;

// Enough for the kludge lines at the top of a body.
constexpr size_t BODY_TOP_BYTES = 16 * 1024;

// message_body.cpp
// The text blocks the header claims that the file holds in full.
uint64_t textBlocksInFile(const QwkHeader& header, uint32_t block, uint64_t fileBytes);
// At most mostBytes of the text of the message whose header is at block
// in MESSAGES.DAT of the open packet; empty when nothing can be read.
std::string readMessageBody(Session& session, const QwkHeader& header, uint32_t block, size_t mostBytes);

}  // namespace brindlex
