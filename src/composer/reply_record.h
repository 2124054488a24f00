// Turning an accepted MESSAGE.XXX into a QWK reply record: the tagline, the
// 128-byte text blocks, the header, the append to the reply file, and the
// replied marks on the answered message.
#pragma once

#include <string>

#include "composer/composition.h"
#include "qwk/formats.h"
#include "qwk/packet.h"

namespace brindlex {

// The tag line's product word; its number is the program's version.
constexpr const char* TAGLINE_PRODUCT = "Brindlex";

// Why storing stopped; each has its own notice.
enum StoreResult {
    STORE_OK,
    STORE_TEXT_UNREADABLE,    // MESSAGE.XXX cannot be opened or read
    STORE_TEXT_UNWRITABLE,    // the tagline could not be added to MESSAGE.XXX
    STORE_BLOCKS_UNWRITABLE,  // MESSAGE.YYY cannot be written
    STORE_REPLY_UNWRITABLE,   // the reply file cannot be written; it is as it was
};

// reply_record.cpp
// The path of "MYBBS.MSG" in the work directory for the open packet; empty
// when its board id names no file.
std::string replyFileName();
// Appends fill characters until text has width characters and ends it
// there; a text of width characters or more stays as it is.
void padField(char* text, int width, char fill);

// Adds the tag line with its text to MESSAGE.XXX as a DOS text line, in
// place of a Ctrl-Z at its end.
StoreResult appendTagline(const std::string& tagline);
// The text of a DOS text file cut into 128-byte blocks, LF written as the
// QWK line end, a 0xE3 (pi) spelt "pi", the last block filled with blanks.
std::string textBlocks(const std::string& text);
// A UTF-8 text cut into 128-byte blocks as it stands, its LF line ends
// kept (0xE3 is then no line end), lines of code page 437 in it (a tag
// line) given their UTF-8 glyphs, the last block filled with blanks.
std::string utf8TextBlocks(const std::string& text);
// MESSAGE.XXX into MESSAGE.YYY, in UTF-8 or code page 437 as the
// composition goes out (composition.utf8 is set here); the number of
// blocks, or -1 with result set.
int makeTextBlocks(StoreResult& result, Composition& composition);

// The header block of a reply record, field by field.
QwkHeader replyHeader(const Composition& composition, const Conference& conference, const char* userName,
                      const QwkHeader* answered, int blockCount);
// Appends the header and MESSAGE.YYY to the reply file, creating it with its
// bbsId block first. On any failure the file is cut back to what it held.
StoreResult storeReply(const Composition& composition, int blockCount);

// Marks the answered message replied (and deleted from the queue) in
// memory, in MESSAGES.DAT and in its Go To line; the reader shows it.
// False when MESSAGES.DAT could not take the mark.
bool markReplied(MessageRef answered, bool deleteFromQueue);

// Messages stored since the last automatic work update.
int& repliesSinceUpdate();

// auto_update.cpp
// Counts one stored message and runs the work update when Auto Update asks for it.
void countAutoUpdate();

}  // namespace brindlex
