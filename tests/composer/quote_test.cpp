/*
 * Checks the exact bytes that message lines become when quoted, in the initials and outline
 * styles, as they stand or reflowed. Lines pass through linesOf into quoteText; the formatter
 * tests then drop the heading and look at the body alone. Two widths steer the reflow: a source
 * line of up to 58 characters ends its paragraph, while a longer one stays open for the next line
 * to join. Output lines are wrapped to 68 characters, prefix included.
 */
#include "composer/quote.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/config.h"
#include "qwk/packet.h"
#include "support/message_lines.h"
#include "services/cp437.h"

using namespace brindlex;

namespace {

// A run of the double horizontal line of code page 437, from which the outline frame is drawn.
const std::string D(int count) { return std::string(static_cast<size_t>(count), '\xCD'); }

MessageLines linesOf(const std::vector<std::string>& text) {
    MessageLines lines;
    return setMessageLines(lines, text);
}

// The two numbers are the line length (68) and the break length (58); the expected texts below are
// worked out for these values.
const QuoteSettings INITIALS_PLAIN{QUOTE_INITIALS, false, 68, 58};
const QuoteSettings INITIALS_FORMATTED{QUOTE_INITIALS, true, 68, 58};
const QuoteSettings OUTLINE_PLAIN{QUOTE_OUTLINE, false, 68, 58};
const QuoteSettings OUTLINE_FORMATTED{QUOTE_OUTLINE, true, 68, 58};

// Only the quoted lines of an Initials quote (its two header lines dropped).
std::string bodyOf(const std::string& quote) { return quote.substr(quote.find("\n\n") + 2); }

// This author gives the prefix "JP> ", so 64 of the 68 characters are left for text.
std::string formatted(const std::vector<std::string>& text) {
    return bodyOf(quoteText("John Q Public", "ALL", "01-31-95", linesOf(text), INITIALS_FORMATTED));
}

}  // namespace

// First letters of the first and last words, case kept; a middle name is skipped, a single word
// gives one letter, and an empty name gives no prefix at all.
TEST(Initials, FromNames) {
    struct Case {
        const char* name;
        const char* prefix;
    } cases[] = {
        {"John Q Public", "JP> "}, {"Sysop", "S> "}, {"", ""}, {"ann lee", "al> "}, {"X", "X> "},
    };
    for (const Case& c : cases) EXPECT_EQ(makeInitials(c.name), c.prefix) << c.name;
}

// Only the name in capitals is replaced, and only when the packet names a sysop; otherwise the
// author stays as written.
TEST(Initials, SysopIsQuotedUnderThePacketsSysopName) {
    EXPECT_EQ(quoteAuthor("SYSOP", "Sam Sysop"), "Sam Sysop");
    EXPECT_EQ(makeInitials(quoteAuthor("SYSOP", "Sam Sysop")), "SS> ");
    EXPECT_EQ(quoteAuthor("SYSOP", ""), "SYSOP");
    EXPECT_EQ(quoteAuthor("Sysop", "Sam Sysop"), "Sysop");
}

TEST(QuoteStyles, InitialsOnASmallMessage) {
    std::string quote = quoteText("JOHN DOE", "ALL", "01-31-95", linesOf({"Hello there.", "", "Bye"}), INITIALS_PLAIN);
    EXPECT_EQ(quote, " JOHN DOE said to ALL on 01-31-95 \n\nJD> Hello there.\nJD> \nJD> Bye\n");
}

// The frame is compared whole, so a change to one blank or rule length in it fails here.
TEST(QuoteStyles, OutlineOnASmallMessage) {
    std::string quote = quoteText("Sam Sysop", "ALL", "01-31-95", linesOf({"Hello there."}), OUTLINE_PLAIN);
    std::string expected = "   " + D(2) + "  quoting Sam Sysop " + D(3) + "\n" + "\xD5" + D(4) + "       to ALL " + D(3) +
                           " \x9F" "rom a message on 01-31-95 \" " + D(5) + "\n\xB3\n" + "\xB3 Hello there.\n" +
                           "\xB3\n\xD4" + D(40) + " \" end of quote " + D(4) + "\n";
    EXPECT_EQ(quote, expected);
}

TEST(QuoteStyles, MessageWithoutTextGivesTheFrameOnly) {
    EXPECT_EQ(quoteText("A B", "C", "01-01-00", linesOf({}), INITIALS_FORMATTED), " A B said to C on 01-01-00 \n\n");
    std::string outline = quoteText("A B", "C", "01-01-00", linesOf({}), OUTLINE_FORMATTED);
    // The first edge line closes the opening of the frame and the second begins its end, with no
    // text between them.
    std::string frameEnd = "\xB3\n\xB3\n\xD4" + D(40) + " \" end of quote " + D(4) + "\n";
    EXPECT_EQ(outline.substr(outline.size() - frameEnd.size()), frameEnd);
}

TEST(QuoteStyles, OpenLineIsEndedBeforeTheOutlineClosingOnly) {
    std::string longLine(65, 'w');  // longer than the break length: stays open
    // 12 + 60 = 72 characters, over the break length, so the line is still open when the text runs
    // out and needs a line end before the frame closes.
    std::string outline = quoteText("A", "B", "01-01-00", linesOf({"short start " + std::string(60, 'x')}), OUTLINE_FORMATTED);
    EXPECT_NE(outline.find("x\n\xB3\n\xD4"), std::string::npos) << outline;
    std::string initials = quoteText("A", "B", "01-01-00", linesOf({"open " + longLine}), INITIALS_FORMATTED);
    EXPECT_EQ(initials.back(), 'w');
}

// The first 60 characters reach "farmer"; " sleeps" would make 67, over the 64 available, so it
// wraps. The second line, at 30, ends the paragraph.
TEST(Formatter, LongLineAndShortLineBecomeOneParagraph) {
    std::string first = "The quick brown fox jumps over the lazy dog while the farmer sleeps in";  // 70
    std::string second = "the barn till the sun is high.";                                         // 30
    ASSERT_EQ(first.size(), 70u);
    ASSERT_EQ(second.size(), 30u);
    EXPECT_EQ(formatted({first, second}),
              "JP> The quick brown fox jumps over the lazy dog while the farmer\n"
              "JP> sleeps in the barn till the sun is high.\n");
}

// The break length is measured without the prefix: 58 ends the line although "JP> " makes it 62
// wide. At 59 it stays open, and " Go." still fits at 67.
TEST(Formatter, LineAtTheBreakLengthEndsItsOutputLine) {
    std::string atBreak = "These fifty-eight characters end this paragraph right now.";
    ASSERT_EQ(atBreak.size(), 58u);
    EXPECT_EQ(formatted({atBreak, "Next one."}), "JP> " + atBreak + "\nJP> Next one.\n");
    std::string overBreak = atBreak + "!";
    EXPECT_EQ(formatted({overBreak, "Go."}), "JP> " + overBreak + " Go.\n");
    EXPECT_EQ(formatted({overBreak, "Next."}), "JP> " + overBreak + "\nJP> Next.\n");  // 63 + 5 reaches 68
}

// An earlier quote is known by a '>' in its second to fourth character or by a leading \xB3. It
// gets the new prefix but is never joined to the open line before it.
TEST(Formatter, EarlierQuotesAreCopiedAndEndAnOpenParagraph) {
    std::string open = std::string(40, 'a') + " " + std::string(20, 'b');  // 61: stays open
    EXPECT_EQ(formatted({open, "AB> an earlier quote", "\xB3 outline quote"}),
              "JP> " + open + "\nJP> AB> an earlier quote\nJP> \xB3 outline quote\n");
    // '>' at the start with no '>' in the second to fourth characters is text.
    EXPECT_EQ(formatted({"> not a quote", "go on"}), "JP> > not a quote\nJP> go on\n");
}

TEST(Formatter, WordLongerThanTheLineIsCut) {
    std::string word(70, 'z');
    // Longer than the break length, so the output line stays open.
    EXPECT_EQ(formatted({word}), "JP> " + std::string(64, 'z') + "\nJP> " + std::string(6, 'z'));
}

// After an open line the empty one only adds the joining blank and ends the paragraph, so no "JP>
// " line of its own appears. After a short line nothing is open, and it does.
TEST(Formatter, EmptyLineAfterLongAndShortLines) {
    std::string open(60, 'q');
    EXPECT_EQ(formatted({open, "", "after"}), "JP> " + open + " \nJP> after\n");
    EXPECT_EQ(formatted({"short", "", "after"}), "JP> short\nJP> \nJP> after\n");
}

TEST(Formatter, WrappedLinesNeverExceedTheLineLength) {
    std::vector<std::string> text;
    // Each line has 72 or 73 characters, over the break length, so all twelve run together as one
    // paragraph.
    for (int i = 0; i < 12; ++i) text.push_back("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod x" + std::to_string(i));
    std::string out = formatted(text);
    std::string words;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        // The last line stays open and has no line end. Without this, end + 1 would wrap round to
        // 0 and the loop would start again.
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(start, end - start);
        EXPECT_LE(line.size(), 68u) << line;
        EXPECT_EQ(line.substr(0, 4), "JP> ");
        words += line.substr(4) + " ";
        start = end + 1;
    }
    std::string source;
    for (const std::string& line : text) source += line + " ";
    // With prefixes removed and lines rejoined by single blanks, the words must match the source,
    // so none was lost, doubled or split.
    EXPECT_EQ(words, source);
}

// 0 is raised to 20 and 300 lowered to 79. Each is limited by itself: the break length may end up
// above the line length.
TEST(Formatter, DamagedLengthsAreKeptInRange) {
    config().formatLineLength = 0;
    config().formatBreakLength = 300;
    QuoteSettings settings = quoteSettingsFromConfig();
    EXPECT_EQ(settings.lineLength, 20);
    EXPECT_EQ(settings.breakLength, 79);
}

// In UTF-8 a column is a character: the UTF-8 quote of a text is the code
// page 437 quote of the same text given its UTF-8 glyphs, wrapping, cutting
// a word too long for a line, the initials and the frame alike.
TEST(QuoteStyles, Utf8QuoteCountsCharactersNotBytes) {
    std::string accents;
    // In UTF-8 this is 144 bytes, so a cut counted in bytes would fall after 32 characters instead
    // of 64.
    for (int i = 0; i < 36; ++i) accents += "\x82\x8A";  // éè: one word of 72 characters
    // The literal is split after \x82 because the "e" that follows would be read as another hex
    // digit.
    const std::vector<std::string> text = {
        "Caf\x82 cr\x8Ame br\x96l\x82" "e, " + std::string(20, '\x82') + " and a paragraph that runs on and on",
        "past the line length, then a word longer than any line:", accents, "", "\xC9\xCD\xBB short",
    };
    std::vector<std::string> utf8;
    for (const std::string& line : text) utf8.push_back(cp437ToUtf8(line));
    for (const QuoteSettings& settings : {INITIALS_FORMATTED, OUTLINE_FORMATTED, INITIALS_PLAIN}) {
        std::string cp437 = quoteText("\x90" "mile Z\x82ro", "ALL", "01-31-95", linesOf(text), settings);
        EXPECT_EQ(quoteText(cp437ToUtf8("\x90" "mile Z\x82ro"), "ALL", "01-31-95", utf8, settings, true), cp437ToUtf8(cp437))
            << settings.style << settings.formatted;
    }
    // Both initials are two-byte letters; taking single bytes would leave half characters in the
    // prefix.
    EXPECT_EQ(makeInitials("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2", true),
              "\xD0\x98\xD0\x9F> ");
}
