/*
 * Runs a stored reply's text through the user's editor: the text goes out to MESSAGE.XXX, the
 * editor works on that file, and what it saved is read back and handed to replaceStoredText. The
 * stored reply changes only in that last step, so a return before it needs nothing undone.
 */
#include <cstdio>
#include <string>

#include "composer/compose.h"
#include "composer/stored_replies.h"
#include "composer/utf8_reply.h"
#include "composer/work_file.h"
#include "config/dialogs/dialog_frame.h"
#include "qwk/control_file.h"
#include "qwk/member_file.h"
#include "qwk/reply_file.h"
#include "qwk/screens/editor_run.h"
#include "qwk/screens/session_access.h"
#include "qwk/work_directory.h"

namespace brindlex {

namespace {

void tellUnchanged(const char* why) {
    std::string text = std::string(why) + "\n\n\rThe stored reply is as it was.";
    showProblemNotice("Edit Reply", text.c_str());
}

bool writeEditorText(const std::string& text) {
    // Removing the old name first means the write starts a new file: a second name that keepNew
    // may have linked to the old MESSAGE.XXX keeps its text.
    std::remove(workPath(MESSAGE_TEXT_FILE).c_str());
    FILE* file = openMember(workPath(MESSAGE_TEXT_FILE), "wb");
    if (!file) return false;
    bool written = writeBytes(file, text);
    // closeChecked stands first so that the file is closed even after a failed write.
    return closeChecked(file) && written;
}

}  // namespace

void editStoredReply(StoredReplies& replies, size_t index) {
    if (index >= replies.file.replies.size()) return;
    // A UTF-8 reply goes to the editor in UTF-8 and stays so, as a message
    // being written to a board that reads UTF-8 does.
    const bool utf8 = replies.headings[index].utf8;
    if (!writeEditorText(replyDosText(replies.file.replies[index], utf8)))
        return tellUnchanged("Its text could not be written to MESSAGE.XXX for the\n\reditor.");
    // The last argument can be true for a code page 437 reply too, so the form stored below comes
    // from run.keptUtf8, not from the old heading.
    EditorRun run = runEditorOn(MESSAGE_TEXT_FILE, true, utf8 || boardReadsUtf8Replies());
    if (!run.textConverted) return;
    if (run.exitStatus == SHELL_COMMAND_NOT_FOUND)
        return tellUnchanged("The editor could not be started. Check the editor\n\rcommand in the Configure menu.");
    if (run.exitStatus != 0) {
        char why[80];
        std::snprintf(why, sizeof why, "The editor ended with an error (status %d).", run.exitStatus);
        return tellUnchanged(why);
    }
    std::string bytes;
    switch (readWorkFile(MESSAGE_TEXT_FILE, bytes)) {
        case TEXT_READ_OK: break;
        case TEXT_READ_TOO_LARGE: return tellUnchanged("MESSAGE.XXX is larger than 4 MB.");
        case TEXT_READ_MISSING: return tellUnchanged("The editor left no MESSAGE.XXX.");
        case TEXT_READ_FAILED: return tellUnchanged("MESSAGE.XXX cannot be read.");
    }
    if (bytes.empty()) return tellUnchanged("The editor left an empty text.");
    if (run.replaced > 0) showCharactersReplaced(run.replaced);
    // An unchanged text also returns true, so it ends here without a notice.
    if (!replaceStoredText(replies, index, textOfDosFile(bytes), run.keptUtf8))
        tellUnchanged("The reply file could not be rewritten: the disk may be\n\rfull or the work directory read-only.");
}

}  // namespace brindlex
