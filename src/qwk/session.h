// What the open and the close of a packet work with, handed to their steps
// instead of read from the settings inside them: the work directory, where
// the reply packet goes, and the settings that shape the two. Its maker
// takes it from the settings as each open or close begins, so a change made
// in Configure applies to the next one.
#pragma once

#include <string>

#include "config/config.h"
#include "qwk/archiver.h"

namespace brindlex {

struct Session {
    std::string workDir;        // absolute; empty when the settings name no usable one
    std::string replyArea;      // as set: ends in '/'
    ArchiveKind replyKind;      // the archiver the reply packet is made with
    UpdateMode updateMode;      // whether the close writes MESSAGES.DAT back
    ConferenceScope scope;      // which conferences the open keeps
};

// session.cpp
// The session the settings describe, the work directory made absolute
// against startupDir.
Session sessionOf(const Config& settings, const std::string& startupDir);

}  // namespace brindlex
