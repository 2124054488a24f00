// The open packet's session: the packet model and what the packet code
// works with beside it, handed to every step instead of read from the
// settings or from a global inside it. The program keeps one for the whole
// run. Its settings part is refreshed as each open or close begins, so a
// change made in Configure applies to the next one; the work directory of
// an open packet stays the one it was opened in.
#pragma once

#include <string>

#include "config/config.h"
#include "qwk/archiver.h"
#include "qwk/packet_model.h"

namespace brindlex {

struct Session {
    PacketModel model{};
    std::string workDir;                     // absolute; empty when the settings name no usable one
    std::string replyArea;                   // ends in '/'; the start-up directory when none is set
    ArchiveKind replyKind = ARCHIVE_UNKNOWN;  // the archiver the reply packet is made with
    UpdateMode updateMode = UPDATE_NEVER;    // whether the close writes MESSAGES.DAT back
    ConferenceScope scope = SCOPE_ALL_CONFERENCES;  // which conferences the open keeps
};

// session.cpp
// Takes the settings part from the settings, their areas taken from
// startupDir as every area is, but while a packet is open keeps the work
// directory it was opened in.
void refreshSession(Session& session, const Config& settings, const std::string& startupDir);

}  // namespace brindlex
