// The user's editor on a file of the work directory.
#pragma once

// editor_run.cpp
// runEditorOn's result when the saved text could not be brought back to
// code page 437; the File Error box has said so.
constexpr int EDITOR_TEXT_NOT_CONVERTED = -2;
// The user's editor on a file of the work directory, through runShown. In a
// UTF-8 locale the file's code page 437 text goes to the editor as UTF-8 and
// what the editor saves (also a file it creates) comes back as code page
// 437, so frames, quotes and accented letters look right and what the user
// types reaches the board in its code page. With boardText, lines an editor
// saved in UTF-8 in any other locale are brought back too.
int runEditorOn(const char* fileName, bool boardText = false);
