/*
 * Takes the tag line out of the message lines held for the screen, hands it to keepTagline and
 * tells the user the outcome. The lines are first copied into strings for messageTagline, and the
 * result of keepTagline alone picks the notice.
 */
#include <string>
#include <vector>

#include "composer/taglines.h"
#include "config/color_scheme.h"
#include "config/dialogs/dialog_frame.h"
#include "qwk/message_index.h"
#include "qwk/screens/session_access.h"
#include "reader/stored_list.h"

namespace brindlex {

namespace {

std::vector<std::string> shownLines() {
    const MessageLines& lines = messageLines();
    std::vector<std::string> text;
    for (int i = 0; i < lines.lineCount; ++i) text.emplace_back(messageLine(lines, i));
    return text;
}

void showTaglineNotice(const std::string& text) {
    const ColorScheme& colors = colorScheme();
    // The window gets a bare pointer into text, which stays valid because the caller's temporary
    // string lives until this call returns.
    TextWindow box = dialogWindow(
        {8, 9, 72, 15, colors.black, colors.lightGray, 0, "Tag Lines", colors.blackOnWhite, text.c_str()});
    showNoticeWindow(box);
}

}  // namespace

void keepShownTagline() {
    const std::string tagline = messageTagline(shownLines());
    // Only a failed write breaks out to the problem notice below; the other outcomes return from
    // here.
    switch (keepTagline(tagline)) {
        case TAGLINE_ADDED: return showTaglineNotice("\n\r  Added to TAGLINES:\n\r  " + tagline);
        case TAGLINE_THERE_ALREADY: return showTaglineNotice("\n\r  TAGLINES holds this tag line already:\n\r  " + tagline);
        case TAGLINE_NOT_FOUND: return showTaglineNotice("\n\r  This message has no tag line.");
        case TAGLINE_NOT_WRITTEN: break;
    }
    showProblemNotice("Tag Lines", ("TAGLINES could not be written:\n\r" + wrapText(taglinesPath()) +
                                    "\n\rThe disk may be full or its directory read-only.")
                                       .c_str());
}

}  // namespace brindlex
