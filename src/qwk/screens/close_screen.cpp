#include "qwk/screens/close_screen.h"

#include <string>

#include "config/config.h"
#include "config/dialogs/dialog_frame.h"
#include "qwk/screens/packet_status.h"
#include "qwk/screens/session_access.h"
#include "services/process_dirs.h"
#include "ui/console.h"
#include "ui/dialog.h"
#include "ui/events.h"
#include "ui/window.h"

namespace brindlex {

namespace {

struct ProgressStep {
    const char* text;
    int row, column;
};

// By CloseStep.
constexpr ProgressStep PROGRESS_STEPS[] = {
    {"Saving replies ...", 10, 31},
    {"Saving Deletion Record ...", 10, 27},
    {"Updating Qwk Packet ...", 10, 28},
};

// The progress window of one step: open while the step runs. The console
// goes back to where it was when the window closes.
void openProgress(CloseProgress& shown, CloseMode mode, CloseStep step) {
    shown.place = keepConsolePlace();
    shown.window = packetWindow(15, 7, 65, 14, mode == CLOSE_FULL ? "Close Qwk Packet" : "Updating Work");
    mouseHide();
    shown.opened = openWindow(shown.window);
    if (!shown.opened) return;
    const ProgressStep& text = PROGRESS_STEPS[step];
    putTextAt(text.text, text.row, text.column, 0x70);
    presentScreen();
}

void closeProgress(CloseProgress& shown) {
    if (!shown.opened) return;
    shown.opened = false;
    closeWindow(shown.window);
    returnToConsolePlace(shown.place);
}

void tellProblem(const CloseProblem& problem) {
    switch (problem.kind) {
    case CLOSE_REPLIES_NOT_SAVED: {
        std::string text = "The reply packet " + problem.name + ".REP could not be written:\n\r" +
                           noticeReason(problem.reason) + "\n\n\rThe replies are kept in the work directory.";
        return showProblemNotice("Replies Not Saved", text.c_str());
    }
    case CLOSE_PACKET_NOT_UPDATED: {
        std::string text = "The packet " + problem.name + " could not be updated:\n\r" + noticeReason(problem.reason) +
                           "\n\n\rIt keeps the marks of its last update.";
        return showProblemNotice("Packet Not Updated", text.c_str());
    }
    case CLOSE_LEFTOVERS_NOT_SAVED: {
        std::string text = "Replies an earlier run left in the work directory could\n\rnot be saved: " +
                           wrapText(replyAsideText(problem.aside)) + "\n\rThey are kept in the work directory.";
        return showProblemNotice("Replies Not Saved", text.c_str());
    }
    case CLOSE_LEFTOVERS_RECOVERED: {
        std::string text =
            "Replies an earlier run left in the work directory are\n\rsaved in\n\r" + wrapText(problem.name);
        if (problem.aside.kept) text += "\n\r" + wrapText(replyAsideText(problem.aside));
        return showProblemNotice("Replies Recovered", text.c_str());
    }
    }
}

}  // namespace

CloseView closeView(CloseProgress& shown) {
    return {
        [&shown](CloseMode stepMode, CloseStep step) { openProgress(shown, stepMode, step); },
        [&shown] { closeProgress(shown); },
        tellProblem,
    };
}

CloseOutcome closePacketOnScreen(CloseMode mode) {
    CloseProgress shown{};
    return closePacket(currentSession(), mode, closeView(shown));
}

void runCloseCommand() { closePacketOnScreen(CLOSE_FULL); }

}  // namespace brindlex
