#include "qwk/screens/editor_run.h"

#include <algorithm>
#include <string>

#include "config/config.h"
#include "config/dialogs/dialogs.h"
#include "qwk/member_file.h"
#include "qwk/screens/session_access.h"
#include "services/cp437.h"
#include "services/files.h"
#include "ui/outside_run.h"

namespace brindlex {

namespace {

// A saved text larger than this is not looked into: no message is that
// long, and it is converted as it streams.
constexpr size_t LOOKED_INTO_MOST = 8u * 1024 * 1024;

size_t questionMarks(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '?')); }

}  // namespace

EditorRun runEditorOn(const char* fileName, bool boardText, bool keepsUtf8) {
    // A file the editor is to create (a new message) has nothing to convert
    // on the way there; what the editor saves comes back all the same.
    const bool utf8Locale = localeIsUtf8();
    keepsUtf8 = keepsUtf8 && utf8Locale;
    std::string (*toEditor)(const std::string&) = keepsUtf8 ? cp437LinesToUtf8 : cp437ToUtf8;
    const std::string path = workPath(fileName);
    bool handedUtf8 = utf8Locale && (!fileExists(path.c_str()) || recodeOwnFile(path, toEditor));
    // The editor gets the bare name in the work directory, as a user at a
    // prompt there would give it.
    EditorRun run{runShown(config().editorCommand, fileName, workDirectory()), true, false, 0};
    std::string (*back)(const std::string&) = handedUtf8 ? utf8ToCp437 : boardText ? utf8LinesToCp437 : nullptr;
    if (!back || !fileExists(path.c_str())) return run;
    // A message's text is looked into; another file (MESSAGES.TXT) is not.
    std::string text;
    if (boardText && readOwnFile(path, LOOKED_INTO_MOST, text)) {
        if (keepsUtf8 && charactersCp437Lacks(text) > 0) {
            run.keptUtf8 = true;
            back = cp437LinesToUtf8;  // lines of no UTF-8 (bytes left as they were) read as code page 437
        } else {
            // Conversion never takes a '?' away: each new one is a character replaced.
            run.replaced = questionMarks(back(text)) - questionMarks(text);
        }
    }
    if (recodeOwnFile(path, back)) return run;
    showFileError();
    run.textConverted = false;
    return run;
}

}  // namespace brindlex
