// The quoted text of the answered message that a reply starts with, in the
// Initials or the Outline style, optionally re-flowed to a line length.
#pragma once

#include <string>
#include <vector>

#include "composer/composition.h"
#include "qwk/formats.h"
#include "qwk/message_index.h"

namespace brindlex {

struct QuoteSettings {
    int style;         // QuoteStyle
    bool formatted;    // re-flow paragraphs
    int lineLength;    // output lines, prefix included
    int breakLength;   // source lines this short end a paragraph
};

// The quote as it is built: text with "\n" line ends and the formatter's
// open output line.
struct QuoteOutput {
    std::string text;
    int quoteColumn;  // characters on the open output line, 0 when none is open
    int lineLength;
    int breakLength;
    bool utf8 = false;  // the text is UTF-8: a column is a character, not a byte
};

// Taken from the settings, with the lengths kept within what the options
// dialog allows so that a damaged settings file cannot stall the formatter.
QuoteSettings quoteSettingsFromConfig();

// The Initials prefix: the first initial, the initial after the last
// space, ">" and a space ("JP> " for John Q Public, "J> " for one word).
std::string makeInitials(const std::string& name, bool utf8 = false);
// The answered message's author (its whole From, trailing blanks
// removed), with "SYSOP" replaced by the sysop's name.
std::string quoteAuthor(const std::string& from, const char* sysopName);
// Writes one source line in re-flowed form and updates quoteColumn.
void formatQuoteLine(const char* line, QuoteOutput& out, const std::string& prefix);

// The whole quote for the given author, recipient, date and source lines.
std::string quoteText(const std::string& author, const std::string& recipient, const std::string& date,
                      const MessageLines& lines, const QuoteSettings& settings);
// The same over lines in code page 437 or, with utf8, all in UTF-8 (the
// frame's glyphs too).
std::string quoteText(const std::string& author, const std::string& recipient, const std::string& date,
                      const std::vector<std::string>& lines, const QuoteSettings& settings, bool utf8);
// The quote of the composition's answered message (the one on the reader
// screen), the text a reply starts with.
std::string replyQuote(const Composition& composition);
// The same in UTF-8 for a board that reads UTF-8 replies: the names as the
// board wrote them, and the answered message's lines in UTF-8.
std::string utf8ReplyQuote(const Composition& composition, const std::vector<std::string>& lines);

}  // namespace brindlex
