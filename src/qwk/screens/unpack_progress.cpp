/*
 * Follows the background unpacking of the messages file in two ways that take turns: a watch on
 * its descriptor during waits for input, and a progress window when the caller must have the
 * result. Both ask messagesPending whether work is left.
 */
#include "qwk/screens/unpack_progress.h"

#include <cinttypes>
#include <cstdio>

#include "qwk/screens/progress_window.h"
#include "qwk/screens/session_access.h"
#include "ui/events.h"

namespace brindlex {

namespace {

// How often the byte count is redrawn while the unpacker runs.
constexpr int PROGRESS_REFRESH_MS = 100;

// The watch stays in place while the unpacking is still pending.
void reapWhenEnded() {
    if (!messagesPending(packetModel().files)) stopWatchingMessagesUnpacking();
}

void showBytesDone(const ProgressWindow& shown, const UnpackProgress& progress) {
    char text[64];
    if (progress.total > 0) {
        // 50 of 200 bytes gives 5000 / 200 = 25; a total of 0 takes the other branch, which avoids
        // the division.
        unsigned percent = static_cast<unsigned>(progress.done * 100 / progress.total);
        std::snprintf(text, sizeof text, "%" PRIu64 " of %" PRIu64 " bytes (%u%%)", progress.done, progress.total,
                      percent);
    } else {
        std::snprintf(text, sizeof text, "%" PRIu64 " bytes", progress.done);
    }
    putProgressLine(shown, text, 12);
}

}  // namespace

void watchMessagesUnpacking() {
    if (messagesPending(packetModel().files)) watchDescriptor(messagesDescriptor(packetModel().files), reapWhenEnded);
}

void stopWatchingMessagesUnpacking() { watchDescriptor(-1, nullptr); }

ArchiveResult waitForMessagesWithProgress() {
    stopWatchingMessagesUnpacking();
    // Already ended: the result is fetched without opening a window.
    if (!messagesPending(packetModel().files)) return waitForMessages(packetModel().files);
    ProgressWindow shown{};
    openProgressWindow(shown, "Open Qwk Packet");
    putProgressLine(shown, "Unpacking MESSAGES.DAT ...", 10);
    while (messagesPending(packetModel().files)) {
        showBytesDone(shown, messagesProgress(packetModel().files));
        waitForDescriptor(messagesDescriptor(packetModel().files), PROGRESS_REFRESH_MS);
    }
    if (closeProgressWindow(shown)) mouseShow();
    return waitForMessages(packetModel().files);
}

}  // namespace brindlex
