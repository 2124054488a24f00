#include "qwk/session.h"

#include "qwk/work_directory.h"

namespace brindlex {

void refreshSession(Session& session, const Config& settings, const std::string& startupDir) {
    if (!session.model.packet.info.packetOpen) session.workDir = workDirectoryOf(settings, startupDir);
    // An empty area is the start-up directory, as every area's default.
    session.replyArea = *settings.replyArea ? std::string(settings.replyArea) : startupDir + "/";
    session.replyKind = archiveKindForCompression(settings.compression);
    session.updateMode = static_cast<UpdateMode>(settings.updateMode);
    session.scope = static_cast<ConferenceScope>(settings.conferenceScope);
}

}  // namespace brindlex
