// The conversion of the open packet into MESSAGES.TXT as the user sees it,
// in the status window, and the Mail "Read Text" command.
#pragma once

namespace brindlex {

// text_conversion.cpp. True when MESSAGES.TXT was written with at least one
// message (textConverted is then set). Shows its progress and
// its outcome in the status window and waits for a key before closing it.
bool convertToText();
// Mail "Read Text": the conversion unless it was done for this packet,
// then the editor on MESSAGES.TXT.
void runReadTextCommand();

}  // namespace brindlex
