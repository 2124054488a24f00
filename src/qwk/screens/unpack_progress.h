// While MESSAGES.DAT of a packet being opened still unpacks in the
// background: every wait for input also watches the unpacker, so it is
// reaped the moment it ends, and the wait for it after the status shows a
// progress window.
#pragma once

#include "qwk/archiver.h"

namespace brindlex {

// unpack_progress.cpp
// From now on every wait for input reaps the unpacker as soon as it ends.
void watchMessagesUnpacking();
// Ends that watch (the open failed, or the unpacking is done).
void stopWatchingMessagesUnpacking();
// Waits for the unpacking to end, showing the bytes done in a window that
// follows resizes; how it ended. The watch ends with it.
ArchiveResult waitForMessagesWithProgress();

}  // namespace brindlex
