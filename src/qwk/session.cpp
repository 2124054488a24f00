/*
 * Copies settings into the session, resolving both directories against startupDir. Update mode and
 * scope are plain casts, so the settings' numbers must match the enumerators.
 */
#include "qwk/session.h"

namespace brindlex {

void refreshSession(Session& session, const Config& settings, const std::string& startupDir) {
    if (!session.model.packet.info.packetOpen) session.workDir = workDirOf(settings, startupDir);
    session.replyArea = areaDirectory(settings.replyArea, startupDir);
    session.replyKind = archiveKindForCompression(settings.compression);
    session.updateMode = static_cast<UpdateMode>(settings.updateMode);
    session.scope = static_cast<ConferenceScope>(settings.conferenceScope);
}

}  // namespace brindlex
