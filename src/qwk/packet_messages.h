// What the open packet says of its messages beyond the 128-byte headers:
// the sections of HEADERS.DAT. The file is indexed when a message first
// asks for its section (so opening a packet waits for nothing more), each
// section is read when its message needs it, and all is forgotten at close.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qwk/headers_dat.h"

namespace brindlex {

struct PacketFiles;
struct Session;

// HEADERS.DAT is read no further than this many times the size of
// MESSAGES.DAT (a section is far shorter than the message it describes),
// at least HEADERS_DAT_LEAST_BYTES: a file of garbage costs no more.
constexpr uint64_t HEADERS_DAT_PER_MESSAGES_BYTE = 16;
constexpr uint64_t HEADERS_DAT_LEAST_BYTES = 1024 * 1024;
// A section longer than this is read no further.
constexpr size_t HEADERS_SECTION_MOST = 64 * 1024;

// packet_messages.cpp
// The section of the message whose header is at this block of MESSAGES.DAT
// in the session's work directory; nullptr when the packet
// has no HEADERS.DAT or it says nothing of that message. Valid until the
// next call.
const HeaderSection* headerSectionOf(Session& session, uint32_t block);
// Forgets HEADERS.DAT's sections and the walk of MESSAGES.DAT: at close,
// and wherever MESSAGES.DAT is written anew.
void forgetPacketMessages(PacketFiles& files);

}  // namespace brindlex
