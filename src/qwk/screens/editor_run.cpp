#include "qwk/screens/editor_run.h"

#include <string>

#include "config/config.h"
#include "config/dialogs.h"
#include "qwk/member_file.h"
#include "services/cp437.h"
#include "services/files.h"
#include "ui/outside_run.h"

EditorRun runEditorOn(const char* fileName, bool boardText) {
    // A file the editor is to create (a new message) has nothing to convert
    // on the way there; what the editor saves comes back all the same.
    bool handedUtf8 = localeIsUtf8() && (!fileExists(fileName) || recodeOwnFile(fileName, cp437ToUtf8));
    int status = runShown(config().editorCommand, fileName);
    std::string (*back)(const std::string&) = handedUtf8 ? utf8ToCp437 : boardText ? utf8LinesToCp437 : nullptr;
    if (!back || !fileExists(fileName) || recodeOwnFile(fileName, back)) return {status, true};
    showFileError();
    return {status, false};
}
