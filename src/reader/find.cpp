/*
 * Searches the open packet for a text and turns the hits into messages to read. runFind asks for
 * the text, searches and stores the result in lastSearch(), from which the title, the list lines
 * and findNext are then fed. openFound makes a hit the reader's message and notes its place, so
 * findNext goes on from a choice made in the list. The conference list returns to its found list
 * after reading, while the reader is handed the one chosen message.
 */
#include "reader/find.h"

#include <cstdio>
#include <vector>

#include "config/color_scheme.h"
#include "config/dialogs/dialog_frame.h"
#include "qwk/packet.h"
#include "qwk/screens/search_progress.h"
#include "qwk/screens/session_access.h"
#include "reader/reader_screen.h"
#include "ui/console.h"
#include "ui/dialog.h"
#include "ui/entry.h"
#include "ui/events.h"
#include "ui/keys.h"
#include "ui/picklist.h"

namespace brindlex {

namespace {

constexpr int FIND_DIALOG_LEFT = 10, FIND_DIALOG_TOP = 7, FIND_DIALOG_RIGHT = 69;
constexpr int FIELD_ROW = 9, FIND_FIELD_COLUMN = 22, FIELD_WIDTH = 44;
constexpr int SCOPE_TOP = 10;  // the frame of the choice of where to look
constexpr int FOUND_LINE_WIDTH = 69;

// Where to look: the whole packet, or the conference being read (-1 none).
struct FindRequest {
    std::string text;
    int conference = -1;
};

// The box: the text, and from the reader where to look.
bool askFind(int readingConference, FindRequest& request) {
    const ColorScheme& colors = colorScheme();
    const bool fromReader = readingConference >= 0;
    // Row 14 keeps the choice list, framed from row 10 to row 13, inside the box; without that
    // list the box ends at row 11.
    const int bottom = fromReader ? SCOPE_TOP + 4 : FIELD_ROW + 2;
    // The labels end two columns left of the field and of the list's items.
    const char* text = fromReader ? "\n\r   Find :\n\n\rLook in :" : "\n\r   Find :";
    OpenDialog dialog;
    if (!openDialogWindow(dialog, dialogWindow({FIND_DIALOG_LEFT, FIND_DIALOG_TOP, FIND_DIALOG_RIGHT, static_cast<int16_t>(bottom),
                                                colors.black, colors.lightGray, -1, "Find", colors.blackOnWhite,
                                                text})))
        return false;
    // The field's row and column count from the screen's corner, so the window is widened from the
    // dialog to the whole screen first.
    setWindow(1, 1, SCREEN_COLUMNS, SCREEN_ROWS);
    EntryField field = dialogField(FIELD_ROW, FIND_FIELD_COLUMN, FIELD_WIDTH, ENTRY_LONG_GLYPHS,
                                   static_cast<int16_t>(SEARCH_TEXT_MOST));
    char typed[81] = "";
    // Text that folds to an empty pattern is turned down like a cancel, as there would be nothing
    // to look for.
    bool accepted = editEntryField(field, typed) && makeSearchPattern(typed).folded.size() > 0;
    request.text = typed;
    request.conference = -1;
    if (accepted && fromReader) {
        std::string here = std::string("This conference: ") + openPacketState().conferences[readingConference].name;
        std::string whole = "The whole packet";
        constexpr int LIST_LEFT = FIND_FIELD_COLUMN - 1, LIST_RIGHT = FIND_FIELD_COLUMN + FIELD_WIDTH;
        // Both items are made 66 - 21 - 3 = 42 characters long. The prefix takes 17, so a
        // conference name is cut after 25 characters and a shorter one is padded.
        here.resize(LIST_RIGHT - LIST_LEFT - 3, ' ');
        whole.resize(LIST_RIGHT - LIST_LEFT - 3, ' ');
        // The pointers are taken after the resizing, which may move the strings' storage.
        const char* items[] = {whole.c_str(), here.c_str()};
        PickList list = pickListWindow({LIST_LEFT, SCOPE_TOP, LIST_RIGHT, SCOPE_TOP + 3, menuListColors(), PICK_PLAIN,
                                        2, 0});
        int16_t where = runPickList(list, items, 2);
        mouseHide();
        closeWindow(list);
        accepted = where > 0;
        // The first item leaves -1, the whole packet.
        if (where == 2) request.conference = readingConference;
    }
    closeDialog(dialog);
    return accepted;
}

void showFindNotice(const std::string& text) {
    const ColorScheme& colors = colorScheme();
    std::string shown = "\n\r" + wrapText(text, 44);
    showNotice({16, 9, 64, 14, colors.black, colors.lightGray, -1, "Find", colors.blackOnWhite, shown.c_str()});
}

std::string quoted(const std::string& typed) { return "\"" + typed + "\""; }

// Asks, searches and keeps what was found as the last search; false when
// there is nothing to list (cancelled, or nothing found, told in a box).
bool runFind(int readingConference) {
    FindRequest request;
    if (!askFind(readingConference, request)) return false;
    PacketSearch search = startPacketSearch(packetSession(), request.text, request.conference);
    bool finished = runSearchWithProgress(search);
    bool full = search.full;
    // An empty result replaces the previous search too, while a cancelled dialog has already
    // returned and left it in place.
    keepLastSearch(lastSearch(), std::move(search));
    const LastSearch& last = lastSearch();
    if (last.found.empty()) {
        // A stopped search has not covered its whole range, so its notice makes no claim about the
        // rest.
        showFindNotice((finished ? "No message shows " : "Stopped: no message so far shows ") + quoted(last.typed) +
                       ".");
        return false;
    }
    if (full) showFindNotice("Only the first " + std::to_string(FOUND_MOST) + " messages found are listed.");
    return true;
}

std::string foundTitle(const LastSearch& last) {
    std::string title = std::to_string(last.found.size()) + " found: " + last.typed;
    if (title.size() > 60) title = title.substr(0, 57) + "...";
    return title;
}

// The found list, at the place it was left the time before; the place in
// found chosen, or -1.
int chooseFound(PickList& list, const std::vector<std::string>& lines) {
    // pickFromLines counts from 1: its 3 becomes found[2], and 0, nothing chosen, becomes -1.
    return pickFromLines(list, lines) - 1;
}

// Keeps the order of found, so that a place in the list serves as an index into it.
std::vector<std::string> foundLines(const LastSearch& last) {
    std::vector<std::string> lines;
    lines.reserve(last.found.size());
    for (const FoundMessage& found : last.found) lines.push_back(foundLine(found));
    return lines;
}

PickList foundList(const std::string& title) {
    return pickListWindow({4, 7, 76, 24, menuListColors(), PICK_BUTTONS_FRAMED, 14, 1, title.c_str()});
}

// The found message at place as the reader's message, in its conference.
bool openFound(int place, MessageRef& message) {
    LastSearch& last = lastSearch();
    const FoundMessage& found = last.found[static_cast<size_t>(place)];
    if (!moveReaderTo(found.block, found.conference, false, message)) return false;
    // Set after the move has succeeded, so that findNext goes on from the last hit really opened.
    last.shown = place;
    return true;
}

}  // namespace

std::string foundLine(const FoundMessage& found) {
    const OpenPacket& packet = openPacketState();
    // A hit with a negative conference gets a blank column, since it cannot be used as an index.
    const char* conference = found.conference >= 0 ? packet.conferences[static_cast<size_t>(found.conference)].name.c_str() : "";
    char line[FOUND_LINE_WIDTH + 1];
    // Width and precision together pad short texts and cut long ones, which keeps the columns in
    // line; From starts after 15 + 1 + 7 + 2 = 25 characters. snprintf cuts the whole line at 69.
    std::snprintf(line, sizeof line, "%-15.15s %7ld  %-*.*s  %-*.*s", conference, found.number,
                  static_cast<int>(FOUND_FROM_KEPT), static_cast<int>(FOUND_FROM_KEPT), found.from.c_str(),
                  static_cast<int>(FOUND_SUBJECT_KEPT), static_cast<int>(FOUND_SUBJECT_KEPT), found.subject.c_str());
    return line;
}

void findFromConferenceList() {
    if (!runFind(-1)) return;
    const std::string title = foundTitle(lastSearch());
    const std::vector<std::string> lines = foundLines(lastSearch());
    PickList list = foundList(title);
    for (;;) {
        int place = chooseFound(list, lines);
        if (place < 0) return;
        MessageRef message{};
        // A hit that cannot be opened brings the list straight back.
        if (openFound(place, message)) runReaderFrom(message.position);
    }
}

bool findFromReader(MessageRef& message) {
    if (!runFind(messageIndex().conference)) return false;
    const std::string title = foundTitle(lastSearch());
    PickList list = foundList(title);
    int place = chooseFound(list, foundLines(lastSearch()));
    // The -1 of a cancelled list is ruled out first, because openFound uses place as an index.
    return place >= 0 && openFound(place, message);
}

bool findNext(MessageRef& message) {
    LastSearch& last = lastSearch();
    if (last.found.empty()) {
        showFindNotice("There is no search to go on with: F2 finds a text.");
        return false;
    }
    int next = last.shown + 1;
    // With three found and the last one shown, next is 3: the first time, wrapped is set and hit 0
    // opens. At the end of that second round the notice appears and wrapped is cleared, but shown
    // stays 2, so one more F3 opens hit 0 again.
    if (next >= static_cast<int>(last.found.size())) {
        if (last.wrapped) {
            last.wrapped = false;
            showFindNotice("No more messages show " + quoted(last.typed) + "; F3 starts again at the first.");
            return false;
        }
        last.wrapped = true;
        next = 0;
    }
    return openFound(next, message);
}

}  // namespace brindlex
