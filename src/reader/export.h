// Writing the message on the screen to a text file (F4, Alt-F4), and the
// "Save Text" dialog that also names the copy of MESSAGES.TXT.
#pragma once

#include <cstdint>
#include <string>

#include "qwk/message_index.h"

namespace brindlex {

constexpr int SAVE_NAME_BYTES = 81;

// export.cpp
// Numbers the proposed export names; 0 at start, never saved.
int16_t& exportCounter();
// "<saveArea>MESSAGE.nnn" from the counter.
std::string proposedExportName();
// The save area followed by the file name; the save area alone when the two
// would not fit the name field, so that no proposal is cut into another name.
std::string proposedSaveName(const std::string& fileName);
// A directory as the target takes the file under fileName, as copying into
// a directory does; any other name stays as it is.
std::string fileInTarget(const char* name, const std::string& fileName);
// A confirmed name that is not absolute lies in the save area (the
// start-up directory when that is empty), not in the directory the program
// was started in.
std::string placedName(const char* name);
// Moves the counter on from the confirmed name's last three characters.
void advanceExportCounter(const char* confirmedName);
// True when the file was written (appended to with append); false when
// cancelled or it could not be written.
bool exportMessage(MessageRef message, bool append);
// True with the confirmed name in the buffer (81 bytes); false when
// cancelled, with the buffer unchanged.
bool askSaveName(char* name);

// save_text.cpp
// Mail "Save Text ...": converts the packet when needed, asks for a name
// and copies MESSAGES.TXT there.
void saveMessagesText();

}  // namespace brindlex
