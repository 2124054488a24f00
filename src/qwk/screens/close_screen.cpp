/*
 * Gives the packet close its screen side: a set of callbacks that closePacket is handed, which
 * open and close a progress window around a step and show a box for a problem. The callbacks share
 * one ProgressWindow that the caller owns. The packet open borrows the same set through closeView,
 * so a change to these windows shows in both commands.
 */
#include "qwk/screens/close_screen.h"

#include <string>

#include "config/dialogs/dialog_frame.h"
#include "qwk/screens/packet_status.h"
#include "qwk/screens/session_access.h"
#include "ui/console.h"
#include "ui/window.h"

namespace brindlex {

namespace {

// The column centres the text by hand: 18 characters from column 31 end at 48, 26 characters from
// column 27 end at 52, both around the same middle. A changed text needs its column worked out
// again.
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

// The progress window of one step: open while the step runs.
void openProgress(ProgressWindow& shown, CloseMode mode, CloseStep step) {
    openProgressWindow(shown, mode == CLOSE_FULL ? "Close Qwk Packet" : "Updating Work");
    // Without its window the text would land on whatever the screen shows at that place.
    if (!shown.opened) return;
    const ProgressStep& text = PROGRESS_STEPS[step];
    putTextAt(text.text, text.row, text.column, 0x70);
    presentScreen();
}

// The notices take a plain pointer, so each text is a local of its case block and lives until the
// box returns.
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

// The callbacks hold a reference to shown, which must outlive the returned view.
CloseView closeView(ProgressWindow& shown) {
    return {
        [&shown](CloseMode stepMode, CloseStep step) { openProgress(shown, stepMode, step); },
        [&shown] { closeProgressWindow(shown); },
        tellProblem,
    };
}

CloseOutcome closePacketOnScreen(CloseMode mode) {
    ProgressWindow shown{};
    return closePacket(currentSession(), mode, closeView(shown));
}

void runCloseCommand() { closePacketOnScreen(CLOSE_FULL); }

}  // namespace brindlex
