// The user's editor on a file of the work directory.
#pragma once

#include <cstddef>

namespace brindlex {

// editor_run.cpp
// How a run of the editor went.
struct EditorRun {
    int exitStatus;       // as runShown gives it
    bool textConverted;   // false: the saved text could not be brought back to
                          // code page 437, and the File Error box has said so
    bool keptUtf8;        // the saved text stays UTF-8 (see keepsUtf8)
    size_t replaced;      // characters code page 437 lacks that became '?'
};
// The exit status of a shell that found no editor of the name it was given.
constexpr int SHELL_COMMAND_NOT_FOUND = 127;
// The user's editor on a file of the work directory (its bare name), through
// runShown, started in the work directory. In a
// UTF-8 locale the file's code page 437 text goes to the editor as UTF-8 and
// what the editor saves (also a file it creates) comes back as code page
// 437, so frames, quotes and accented letters look right and what the user
// types reaches the board in its code page. With boardText, lines an editor
// saved in UTF-8 in any other locale are brought back too. With keepsUtf8
// (the board reads UTF-8 messages), lines already UTF-8 go to the editor as
// they are, and a saved text holding a character code page 437 lacks stays
// UTF-8 whole, so that nothing typed is lost; any other text comes back as
// code page 437 as ever.
EditorRun runEditorOn(const char* fileName, bool boardText = false, bool keepsUtf8 = false);

}  // namespace brindlex
