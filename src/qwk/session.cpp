#include "qwk/session.h"

#include "qwk/work_directory.h"

namespace brindlex {

Session sessionOf(const Config& settings, const std::string& startupDir) {
    return {workDirectoryOf(settings, startupDir), settings.replyArea, archiveKindForCompression(settings.compression),
            static_cast<UpdateMode>(settings.updateMode), static_cast<ConferenceScope>(settings.conferenceScope)};
}

}  // namespace brindlex
