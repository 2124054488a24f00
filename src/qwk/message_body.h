// Reading a message's text blocks from MESSAGES.DAT: as many as its header
// claims, never more than the file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "qwk/formats.h"

// Enough of a body for every line the reader holds, UTF-8 at four bytes a
// cell included, and for the kludge lines above them.
constexpr size_t SHOWN_BODY_BYTES = 256 * 1024;
// Enough for the kludge lines at the top of a body.
constexpr size_t BODY_TOP_BYTES = 16 * 1024;

// message_body.cpp
// The text blocks the header claims that the file holds in full.
long textBlocksInFile(const QwkHeader& header, uint32_t block, long long fileBytes);
// At most mostBytes of the text of the message whose header is at block,
// read from the open MESSAGES.DAT; empty when nothing can be read.
std::string readMessageBody(int descriptor, const QwkHeader& header, uint32_t block, size_t mostBytes);
