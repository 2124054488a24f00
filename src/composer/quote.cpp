#include "composer/quote.h"

#include <algorithm>
#include <cstring>

#include "composer/fields.h"
#include "config/config.h"
#include "qwk/control_file.h"
#include "qwk/packet.h"

namespace {

constexpr char OUTLINE_SIDE = '\xB3';    // │
constexpr char OUTLINE_TOP = '\xD5';     // ╒
constexpr char OUTLINE_BOTTOM = '\xD4';  // ╘
constexpr char DOUBLE_LINE = '\xCD';     // ═
constexpr char HOOKED_F = '\x9F';        // ƒ
constexpr int MIN_FORMAT_LENGTH = 20;
constexpr int MAX_FORMAT_LENGTH = 79;

std::string doubleLine(int count) { return std::string(static_cast<size_t>(count), DOUBLE_LINE); }

std::string outlinePrefix() { return std::string(1, OUTLINE_SIDE) + " "; }

std::string outlineHeader(const std::string& author, const std::string& recipient, const std::string& date) {
    std::string text = "   " + doubleLine(2) + "  quoting " + author + " " + doubleLine(3) + "\n";
    text += std::string(1, OUTLINE_TOP) + doubleLine(4) + "       to " + recipient + " " + doubleLine(3) + " " +
            HOOKED_F + "rom a message on " + date + " \" " + doubleLine(5) + "\n";
    text += std::string(1, OUTLINE_SIDE) + "\n";
    return text;
}

std::string outlineClosing() {
    return std::string(1, OUTLINE_SIDE) + "\n" + OUTLINE_BOTTOM + doubleLine(40) + " \" end of quote " +
           doubleLine(4) + "\n";
}

std::string initialsHeader(const std::string& author, const std::string& recipient, const std::string& date) {
    return " " + author + " said to " + recipient + " on " + date + " \n\n";
}

// Leading spaces plus the first word: what must fit on the open line.
int leadingWordWidth(const char* line) {
    int width = 0;
    while (line[width] == ' ') ++width;
    while (line[width] != '\0' && line[width] != ' ') ++width;
    return width;
}

void endOutputLine(QuoteOutput& out) {
    out.text += '\n';
    out.quoteColumn = 0;
}

void startOutputLine(const char* line, QuoteOutput& out, const std::string& prefix) {
    if (out.quoteColumn == 0) {
        out.text += prefix;
        out.quoteColumn = static_cast<int>(prefix.size());
    } else if (line[0] != ' ') {
        out.text += ' ';
        ++out.quoteColumn;
    }
}

void reflow(const char* line, QuoteOutput& out, const std::string& prefix) {
    const int length = static_cast<int>(std::strlen(line));
    int position = 0;
    for (;;) {
        int start = position;
        while (out.quoteColumn < out.lineLength && position < length) {
            ++position;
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
        if (position >= length) return;
        out.text += '\n';
        out.text += prefix;
        out.quoteColumn = static_cast<int>(prefix.size());
        if (line[position] == ' ') ++position;
    }
}

}  // namespace

QuoteSettings quoteSettingsFromConfig() {
    const Config& settings = config();
    return {settings.quoteStyle, settings.formattedReply == 1,
            std::clamp<int>(settings.formatLineLength, MIN_FORMAT_LENGTH, MAX_FORMAT_LENGTH),
            std::clamp<int>(settings.formatBreakLength, MIN_FORMAT_LENGTH, MAX_FORMAT_LENGTH)};
}

std::string makeInitials(const std::string& name) {
    if (name.empty()) return "";
    std::string prefix(1, name[0]);
    for (size_t i = name.size() - 1; i >= 1; --i) {
        if (name[i] == ' ' && i + 1 < name.size()) {
            prefix += name[i + 1];
            break;
        }
    }
    return prefix + "> ";
}

std::string quoteAuthor(const std::string& from, const char* sysopName) {
    if (from == "SYSOP" && sysopName[0] != '\0') return sysopName;
    return from;
}

void formatQuoteLine(const char* line, QuoteOutput& out, const std::string& prefix) {
    // Lines that already carry quote marks (as the reader colours them) are never re-flowed.
    const bool existing = isQuotedLine(line);
    if (out.quoteColumn != 0 && !existing && out.quoteColumn + leadingWordWidth(line) >= out.lineLength)
        endOutputLine(out);
    if (existing) {
        if (out.quoteColumn != 0) out.text += '\n';
        out.text += prefix + line + "\n";
        out.quoteColumn = 0;
        return;
    }
    startOutputLine(line, out, prefix);
    reflow(line, out, prefix);
    if (static_cast<int>(std::strlen(line)) <= out.breakLength) endOutputLine(out);
}

std::string quoteText(const std::string& author, const std::string& recipient, const std::string& date,
                      const MessageLines& lines, const QuoteSettings& settings) {
    const bool outline = settings.style == QUOTE_OUTLINE;
    QuoteOutput out{outline ? outlineHeader(author, recipient, date) : initialsHeader(author, recipient, date), 0,
                    settings.lineLength, settings.breakLength};
    const std::string prefix = outline ? outlinePrefix() : makeInitials(author);
    for (int i = 0; i < lines.lineCount; ++i) {
        const std::string line(messageLine(lines, i));
        if (settings.formatted) {
            formatQuoteLine(line.c_str(), out, prefix);
        } else {
            out.text += prefix + line + "\n";
        }
    }
    if (outline) {
        if (out.quoteColumn != 0) out.text += '\n';
        out.text += outlineClosing();
    }
    return out.text;
}

std::string replyQuote(const Composition& composition) {
    // A reply goes to the answered message's author.
    return quoteText(quoteAuthor(composition.to, packetInfo().sysopName), composition.answeredRecipient,
                     composition.answeredDate, messageLines(), quoteSettingsFromConfig());
}
