/*
 * Builds the quoted text of an answered message: a header, the source lines behind a prefix and,
 * in the Outline style, a closing frame. With formatting on, lines pass one by one through
 * formatQuoteLine, which joins and breaks them by way of the open output line kept in QuoteOutput;
 * its quoteColumn carries the state from one source line to the next. The same code serves code
 * page 437 and UTF-8, so widths are counted in columns and cuts are made at whole characters.
 */
#include "composer/quote.h"

#include <algorithm>
#include <cstring>

#include "composer/fields.h"
#include "config/config.h"
#include "qwk/control_file.h"
#include "qwk/packet.h"
#include "qwk/screens/session_access.h"
#include "services/cp437.h"

namespace brindlex {

namespace {

constexpr char OUTLINE_SIDE = '\xB3';    // │
constexpr char OUTLINE_TOP = '\xD5';     // ╒
constexpr char OUTLINE_BOTTOM = '\xD4';  // ╘
constexpr char DOUBLE_LINE = '\xCD';     // ═
constexpr char HOOKED_F = '\x9F';        // ƒ
constexpr int MIN_FORMAT_LENGTH = 20;
constexpr int MAX_FORMAT_LENGTH = 79;

// A frame glyph in the quote's character set.
std::string glyph(char byte, bool utf8) {
    // A plain char may be signed, so the byte is made unsigned before it selects a glyph.
    return utf8 ? std::string(cp437Glyph(static_cast<uint8_t>(byte))) : std::string(1, byte);
}

std::string doubleLine(int count, bool utf8) {
    std::string line;
    for (int i = 0; i < count; ++i) line += glyph(DOUBLE_LINE, utf8);
    return line;
}

// Two columns in either character set, but four bytes in UTF-8, which is why the prefix is
// measured with columnsOf and not by its size.
std::string outlinePrefix(bool utf8) { return glyph(OUTLINE_SIDE, utf8) + " "; }

// Ends with a finished line, as initialsHeader does, so quoteText can begin with quoteColumn at 0.
std::string outlineHeader(const std::string& author, const std::string& recipient, const std::string& date, bool utf8) {
    std::string text = "   " + doubleLine(2, utf8) + "  quoting " + author + " " + doubleLine(3, utf8) + "\n";
    text += glyph(OUTLINE_TOP, utf8) + doubleLine(4, utf8) + "       to " + recipient + " " + doubleLine(3, utf8) + " " +
            glyph(HOOKED_F, utf8) + "rom a message on " + date + " \" " + doubleLine(5, utf8) + "\n";
    text += glyph(OUTLINE_SIDE, utf8) + "\n";
    return text;
}

std::string outlineClosing(bool utf8) {
    return glyph(OUTLINE_SIDE, utf8) + "\n" + glyph(OUTLINE_BOTTOM, utf8) + doubleLine(40, utf8) + " \" end of quote " +
           doubleLine(4, utf8) + "\n";
}

// The bytes of the character at text: one in code page 437, a whole
// sequence in UTF-8.
int characterBytes(const char* text, bool utf8) {
    if (!utf8 || text[0] == '\0') return 1;
    // Starting at 1 guarantees progress even on a stray continuation byte. The NUL that ends the
    // text is not a continuation byte, so the count stops there.
    int length = 1;
    while (length < 4 && (static_cast<uint8_t>(text[length]) & 0xC0) == 0x80) ++length;
    return length;
}

// The columns a text takes: in UTF-8, one a character.
int columnsOf(const char* text, int bytes, bool utf8) {
    if (!utf8) return bytes;
    int columns = 0;
    for (int at = 0; at < bytes; ++at) columns += (static_cast<uint8_t>(text[at]) & 0xC0) != 0x80;
    return columns;
}

std::string initialsHeader(const std::string& author, const std::string& recipient, const std::string& date) {
    return " " + author + " said to " + recipient + " on " + date + " \n\n";
}

// Leading spaces plus the first word: what must fit on the open line.
int leadingWordWidth(const char* line, bool utf8) {
    int width = 0;
    while (line[width] == ' ') ++width;
    while (line[width] != '\0' && line[width] != ' ') ++width;
    return columnsOf(line, width, utf8);
}

void endOutputLine(QuoteOutput& out) {
    out.text += '\n';
    out.quoteColumn = 0;
}

void startOutputLine(const char* line, QuoteOutput& out, const std::string& prefix) {
    if (out.quoteColumn == 0) {
        out.text += prefix;
        out.quoteColumn = columnsOf(prefix.c_str(), static_cast<int>(prefix.size()), out.utf8);
    } else if (line[0] != ' ') {
        // Joins this source line to the paragraph already on the open line; a line that begins
        // with a space brings its own separator.
        out.text += ' ';
        ++out.quoteColumn;
    }
}

// Fills the open line up to lineLength, breaks at a space and goes on behind a new prefix. With
// "JP> " and a length of 20, "The quick brown fox jumps" has room for 16 characters; the cut falls
// before "fox", so the line becomes "The quick brown" and "fox jumps" follows on the next, left
// open at column 13.
void reflow(const char* line, QuoteOutput& out, const std::string& prefix) {
    const int length = static_cast<int>(std::strlen(line));
    int position = 0;
    for (;;) {
        int start = position;
        while (out.quoteColumn < out.lineLength && position < length) {
            // Steps over whole characters, so that a cut cannot fall inside a UTF-8 sequence.
            position = std::min(length, position + characterBytes(line + position, out.utf8));
            ++out.quoteColumn;
        }
        if (position < length && line[position] != ' ') {
            // Inside a word: give the word back to the next line when the
            // piece has an earlier space; a longer word is cut where it is.
            for (int back = position - 1; back > start; --back) {
                if (line[back] == ' ') {
                    position = back;
                    break;
                }
            }
        }
        out.text.append(line + start, static_cast<size_t>(position - start));
        // The line stays open here: formatQuoteLine decides whether the paragraph ends.
        if (position >= length) return;
        out.text += '\n';
        out.text += prefix;
        out.quoteColumn = columnsOf(prefix.c_str(), static_cast<int>(prefix.size()), out.utf8);
        // The space at the break is dropped; further spaces stay and begin the new line.
        if (line[position] == ' ') ++position;
    }
}

}  // namespace

// The lower limit matters to reflow: a prefix takes at most 4 columns, so at least 16 are left for
// text. Were the prefix as wide as the line, its loop would add prefixes without ever advancing.
QuoteSettings quoteSettingsFromConfig() {
    const Config& settings = config();
    return {settings.quoteStyle, settings.formattedReply == 1,
            std::clamp<int>(settings.formatLineLength, MIN_FORMAT_LENGTH, MAX_FORMAT_LENGTH),
            std::clamp<int>(settings.formatBreakLength, MIN_FORMAT_LENGTH, MAX_FORMAT_LENGTH)};
}

std::string makeInitials(const std::string& name, bool utf8) {
    if (name.empty()) return "";
    std::string prefix = name.substr(0, static_cast<size_t>(characterBytes(name.c_str(), utf8)));
    // Searches backwards for the last space that has a character after it. Stopping at 1 keeps the
    // unsigned index from wrapping, and the check for an empty name above keeps size() - 1 valid.
    for (size_t i = name.size() - 1; i >= 1; --i) {
        if (name[i] == ' ' && i + 1 < name.size()) {
            prefix += name.substr(i + 1, static_cast<size_t>(characterBytes(name.c_str() + i + 1, utf8)));
            break;
        }
    }
    return prefix + "> ";
}

std::string quoteAuthor(const std::string& from, const char* sysopName) {
    // The match is exact, and without a sysop name "SYSOP" itself stays.
    if (from == "SYSOP" && sysopName[0] != '\0') return sysopName;
    return from;
}

void formatQuoteLine(const char* line, QuoteOutput& out, const std::string& prefix) {
    // Lines that already carry quote marks (as the reader colours them) are never re-flowed.
    const bool existing = isQuotedLine(line);
    // The >= leaves room for the joining space: at column 14 of 20, a word of 5 fits exactly (14 +
    // 1 + 5), while one of 6 starts a new line.
    if (out.quoteColumn != 0 && !existing && out.quoteColumn + leadingWordWidth(line, out.utf8) >= out.lineLength)
        endOutputLine(out);
    if (existing) {
        if (out.quoteColumn != 0) out.text += '\n';
        out.text += prefix + line + "\n";
        out.quoteColumn = 0;
        return;
    }
    startOutputLine(line, out, prefix);
    reflow(line, out, prefix);
    const int length = static_cast<int>(std::strlen(line));
    // Measures the source line without its prefix. An empty line therefore always ends the
    // paragraph: after an open line it only closes that line, otherwise it gives a line holding
    // just the prefix.
    if (columnsOf(line, length, out.utf8) <= out.breakLength) endOutputLine(out);
}

std::string quoteText(const std::string& author, const std::string& recipient, const std::string& date,
                      const std::vector<std::string>& lines, const QuoteSettings& settings, bool utf8) {
    const bool outline = settings.style == QUOTE_OUTLINE;
    QuoteOutput out{outline ? outlineHeader(author, recipient, date, utf8) : initialsHeader(author, recipient, date), 0,
                    settings.lineLength, settings.breakLength, utf8};
    const std::string prefix = outline ? outlinePrefix(utf8) : makeInitials(author, utf8);
    for (const std::string& line : lines) {
        if (settings.formatted) {
            formatQuoteLine(line.c_str(), out, prefix);
        } else {
            out.text += prefix + line + "\n";
        }
    }
    if (outline) {
        // The last source line may have been long enough to leave its output line open; the
        // closing frame has to start on a line of its own.
        if (out.quoteColumn != 0) out.text += '\n';
        out.text += outlineClosing(utf8);
    }
    return out.text;
}

std::string quoteText(const std::string& author, const std::string& recipient, const std::string& date,
                      const MessageLines& lines, const QuoteSettings& settings) {
    std::vector<std::string> text;
    text.reserve(static_cast<size_t>(lines.lineCount));
    for (int i = 0; i < lines.lineCount; ++i) text.emplace_back(messageLine(lines, i));
    return quoteText(author, recipient, date, text, settings, false);
}

std::string replyQuote(const Composition& composition) {
    // A reply goes to the answered message's author.
    return quoteText(quoteAuthor(composition.to, packetInfo().sysopName), composition.answeredRecipient,
                     composition.answeredDate, messageLines(), quoteSettingsFromConfig());
}

std::string utf8ReplyQuote(const Composition& composition, const std::vector<std::string>& lines) {
    // An empty UTF-8 field means code page 437 held the whole text, so converting that one loses
    // nothing.
    auto whole = [](const std::string& utf8, const std::string& cp437) { return utf8.empty() ? cp437ToUtf8(cp437) : utf8; };
    std::string author = quoteAuthor(whole(composition.toUtf8, composition.to), cp437ToUtf8(packetInfo().sysopName).c_str());
    return quoteText(author, whole(composition.answeredRecipientUtf8, composition.answeredRecipient),
                     composition.answeredDate, lines, quoteSettingsFromConfig(), true);
}

}  // namespace brindlex
