// The about screen and the four help screens: frameless windows with a
// title bar and a prepared text, each opened with the chirp and closed by a
// key or a click.
#pragma once

#include <string>

namespace brindlex {

// help_screens.cpp
void showAbout();
void showKeyboardHelp();
void showMouseHelp();
void showConfigureHelp();
// Three pages: Enter (or a left click) goes on to the next, any other key
// ends; Enter on the third goes on to the page of the newer keys.
void showMailHelp();

// help_texts.cpp: the window text of each page, lines joined by "\n\r".
std::string aboutText();
std::string keyboardHelpText();
std::string mouseHelpText();
std::string configureHelpText();
std::string mailHelpText(int page);  // page 1..3

// The keys added beside the classic ones: where each works, the key and
// what it does. One row each, in the order shown.
struct KeyHelpRow {
    const char* place;  // a heading, shown when it differs from the row above
    const char* key;
    const char* meaning;
};
// The rows and the page built from them.
const KeyHelpRow* newKeyRows(int& count);
std::string newKeysHelpText();

}  // namespace brindlex
