// The Configure menu's dialogs and choice lists. Each edits config() in
// place; nothing reaches the disk until saveConfig.
#pragma once

// dialogs_paths.cpp
void editDirectories();
void editEditorCommand();
void editTerminal();
void editTagline();
void editPacketExtension();

// dialogs_choices.cpp
void chooseCompression();  // refused (does nothing) while a packet is open
void chooseQuoteStyle();
void chooseColor();
void chooseUpdateMode();
void chooseConferenceScope();

// dialogs_options.cpp
void editFormatOptions();
void editAutoUpdate();
// The "File Error" box: waits for a key or a click, then closes.
void showFileError();
