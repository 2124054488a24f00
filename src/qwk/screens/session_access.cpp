/*
 * Holds a pointer to the one attached session, which the caller keeps alive. Every accessor
 * reaches its part through packetSession, which dereferences that pointer, so attachSession must
 * come before all of them.
 */
#include "qwk/screens/session_access.h"

#include "qwk/work_directory.h"
#include "services/process_dirs.h"

namespace brindlex {

namespace {

Session* attached = nullptr;

}  // namespace

void attachSession(Session& session) { attached = &session; }

Session& packetSession() { return *attached; }

Session& currentSession() {
    refreshSession(packetSession(), config(), startupDir());
    return packetSession();
}

PacketModel& packetModel() { return packetSession().model; }
OpenPacket& openPacketState() { return packetModel().packet; }
PacketInfo& packetInfo() { return openPacketState().info; }
MessageIndex& messageIndex() { return packetModel().index; }
MessageLines& messageLines() { return packetModel().lines; }
LastSearch& lastSearch() { return packetModel().search; }

// A reference into the session, so its text changes when a refresh replaces the directory.
const std::string& workDirectory() { return packetSession().workDir; }

std::string workPath(const std::string& name) { return workFilePath(packetSession().workDir, name); }

}  // namespace brindlex
