#include "qwk/screens/unpack_progress.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "qwk/screens/packet_status.h"
#include "qwk/screens/session_access.h"
#include "ui/console.h"
#include "ui/events.h"
#include "ui/window.h"

namespace brindlex {

namespace {

// How often the byte count is redrawn while the unpacker runs.
constexpr int PROGRESS_REFRESH_MS = 100;

constexpr int PROGRESS_LEFT = 15;
constexpr int PROGRESS_RIGHT = 65;

void reapWhenEnded() {
    if (!messagesPending(packetModel().files)) stopWatchingMessagesUnpacking();
}

void putCentred(const char* text, int row) { putCentredLine(text, row, PROGRESS_LEFT, PROGRESS_RIGHT); }

void showBytesDone(const UnpackProgress& progress) {
    char text[64];
    if (progress.total > 0) {
        unsigned percent = static_cast<unsigned>(progress.done * 100 / progress.total);
        std::snprintf(text, sizeof text, "%" PRIu64 " of %" PRIu64 " bytes (%u%%)", progress.done, progress.total,
                      percent);
    } else {
        std::snprintf(text, sizeof text, "%" PRIu64 " bytes", progress.done);
    }
    putCentred(text, 12);
}

}  // namespace

void watchMessagesUnpacking() {
    if (messagesPending(packetModel().files)) watchDescriptor(messagesDescriptor(packetModel().files), reapWhenEnded);
}

void stopWatchingMessagesUnpacking() { watchDescriptor(-1, nullptr); }

ArchiveResult waitForMessagesWithProgress() {
    stopWatchingMessagesUnpacking();
    if (!messagesPending(packetModel().files)) return waitForMessages(packetModel().files);
    TextWindow window = packetWindow(PROGRESS_LEFT, 7, PROGRESS_RIGHT, 14, "Open Qwk Packet");
    ConsolePlace place = keepConsolePlace();
    mouseHide();
    bool opened = openWindow(window);
    if (opened) putCentred("Unpacking MESSAGES.DAT ...", 10);
    while (messagesPending(packetModel().files)) {
        if (opened) showBytesDone(messagesProgress(packetModel().files));
        waitForDescriptor(messagesDescriptor(packetModel().files), PROGRESS_REFRESH_MS);
    }
    if (opened) {
        closeWindow(window);
        returnToConsolePlace(place);
        mouseShow();
    }
    return waitForMessages(packetModel().files);
}

}  // namespace brindlex
