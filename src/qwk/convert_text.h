// The whole open packet as one plain text file, MESSAGES.TXT, in the work
// directory, for the editor or for a copy elsewhere.
#pragma once

constexpr const char* TEXT_FILE_NAME = "MESSAGES.TXT";

// convert_text.cpp. 1 when MESSAGES.TXT was written with at least one
// message (textConverted is then set), 0 otherwise. Shows its progress and
// its outcome in the status window and waits for a key before closing it.
int convertToText();
// Mail "Read Text": the conversion unless it was done for this packet,
// then the editor on MESSAGES.TXT.
void runReadTextCommand();
