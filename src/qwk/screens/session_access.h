// The one session of the run, for the layers above the packet code: the
// shell owns it and attaches it at start, and the screens, the reader and
// the composer reach the open packet through it. The packet code itself is
// handed the session (or the part it works on) by its callers.
#pragma once

#include <string>

#include "qwk/session.h"

namespace brindlex {

// session_access.cpp
void attachSession(Session& session);
Session& packetSession();
// The session with its settings part refreshed from the settings in use,
// as each open and close takes it when it begins.
Session& currentSession();

// Its parts.
PacketModel& packetModel();
OpenPacket& openPacketState();
PacketInfo& packetInfo();
MessageIndex& messageIndex();
MessageLines& messageLines();
LastSearch& lastSearch();
// The work directory of the open packet (else of the settings as the last
// open or close took them), and a file of it: a bare name joined to it, an
// absolute path as it stands; empty when there is no work directory.
const std::string& workDirectory();
std::string workPath(const std::string& name);

}  // namespace brindlex
