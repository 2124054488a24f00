// The user's editor on a file of the work directory.
#pragma once

// editor_run.cpp
// How a run of the editor went.
struct EditorRun {
    int exitStatus;       // as runShown gives it
    bool textConverted;   // false: the saved text could not be brought back to
                          // code page 437, and the File Error box has said so
};
// The user's editor on a file of the work directory, through runShown. In a
// UTF-8 locale the file's code page 437 text goes to the editor as UTF-8 and
// what the editor saves (also a file it creates) comes back as code page
// 437, so frames, quotes and accented letters look right and what the user
// types reaches the board in its code page. With boardText, lines an editor
// saved in UTF-8 in any other locale are brought back too.
EditorRun runEditorOn(const char* fileName, bool boardText = false);
