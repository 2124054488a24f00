// What the open packet says of its messages beyond the 128-byte headers:
// the sections of HEADERS.DAT, read when a message first asks for them
// (so opening a packet waits for nothing more) and forgotten at close.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qwk/headers_dat.h"

// A HEADERS.DAT larger than this is read no further.
constexpr size_t HEADERS_DAT_MOST_BYTES = 32 * 1024 * 1024;

// packet_messages.cpp
// The section of the message whose header is at this block of MESSAGES.DAT
// in the work directory (the current directory); nullptr when the packet
// has no HEADERS.DAT or it says nothing of that message.
const HeaderSection* headerSectionOf(uint32_t block);
// Forgets HEADERS.DAT's sections and the walk of MESSAGES.DAT: at close,
// and wherever MESSAGES.DAT is written anew.
void forgetPacketMessages();
