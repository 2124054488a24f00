// The Configure menu's dialogs and choice lists. Each edits config() in
// place; nothing reaches the disk until saveSettings.
#pragma once

#include <string>

namespace brindlex {

// dialogs_paths.cpp
// With a packet open the work directory is not offered: it must not move
// under the packet.
void editDirectories(bool packetOpen);
void editEditorCommand();
void editTerminal();
void editTagline();
void editPacketExtension();

// dialogs_choices.cpp
// Refused (does nothing) while a packet is open: the open packet is packed
// back with its own archiver.
void chooseCompression(bool packetOpen);
void chooseQuoteStyle();
// A new colour mode is applied at once; redrawDesktop then draws what lies
// behind every window in the new colours.
void chooseColor(void (*redrawDesktop)());
void chooseUpdateMode();
void chooseConferenceScope();

// dialogs_options.cpp
void editFormatOptions();
void editAutoUpdate();
// The "File Error" box: waits for a key or a click, then closes.
void showFileError();

// settings_save.cpp
// Configure, Save: writes the settings to startupDir/BRINDLEX.INI, in the
// picture desktop's variant while left Shift is down. False after the
// "File Error" box, with the old file left as it was.
bool saveSettings(const char* startupDir);

// config_notice.cpp: boxes that wait for a key or a click
// The work directory holds files the program did not put there.
void showForeignWorkDir(const std::string& workDir);
// The area (0 download, 1 reply, 2 save) is the work directory, inside it or empty.
void showAreaInWorkDir(int area);
// At start-up: what loading BRINDLEX.INI found wrong, when anything.
void tellConfigProblems();

}  // namespace brindlex
