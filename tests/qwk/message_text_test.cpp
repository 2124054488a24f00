/*
 * Checks how the raw bytes of a message body become lines of code page 437 text. decodeMessageText
 * gets the body and the character set marked for it outside the body; kludge lines at the top of
 * the body can name a set too, and with no mark at all the bytes decide. Lines end at 0xE3 in
 * classic bodies and at line feeds in the others, so two helpers build the same lines in either
 * form. The last test calls the UTF-8 functions directly, for header fields and for the guess at
 * the character set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qwk/kludge_lines.h"
#include "qwk/message_text.h"
#include "qwk/utf8_text.h"

using namespace brindlex;

namespace {

using Lines = std::vector<std::string>;

// Every line gets its 0xE3, the last one too; tests that need an unfinished last line add it
// themselves.
std::string classic(const Lines& lines) {
    std::string body;
    for (const std::string& line : lines) body += line + "\xE3";
    return body;
}

std::string withLineFeeds(const Lines& lines) {
    std::string body;
    for (const std::string& line : lines) body += line + "\n";
    return body;
}

// Kludge lines are taken until the first line that is none, here "Hello there,". What follows is
// text even if it looks the same, so the second Subject line stays and does not replace the
// subject already found.
TEST(KludgeLines, AreTakenOnlyAtTheTop) {
    std::string body = classic({"@MSGID: 1:2/3 abcd", "\x01" "PID: Board 1.0", "To: A Recipient With A Long Name Here",
                                "From: An Author Whose Name Is Long Too", "Subject: The whole subject of this message",
                                "@TZ: 0000", "@VIA: hub", "@REPLY: 1:2/4 ef", "@REPLYTO: me", "Hello there,",
                                "Subject: this line is text", "@MSGID: so is this"});
    MessageText text = decodeMessageText(body, CHARSET_UNMARKED);
    EXPECT_EQ(text.lines, (Lines{"Hello there,", "Subject: this line is text", "@MSGID: so is this"}));
    EXPECT_EQ(text.kludges.to, "A Recipient With A Long Name Here");
    EXPECT_EQ(text.kludges.from, "An Author Whose Name Is Long Too");
    EXPECT_EQ(text.kludges.subject, "The whole subject of this message");
    EXPECT_FALSE(text.utf8);
}

TEST(KludgeLines, ABodyOfOnlyKludgeLinesHasNoText) {
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
    // and the C of CHRS is one.
    MessageText text = decodeMessageText(classic({"@MSGID: 1", "@TZ: 0000", "\x01" "CHRS: CP437 2"}), CHARSET_UNMARKED);
    EXPECT_TRUE(text.lines.empty());
    EXPECT_EQ(text.kludges.charset, CHARSET_CP437);
}

TEST(KludgeLines, LookAlikesAreText) {
    // Each of these differs in one point: case, a missing colon, an indent, a longer word, no word
    // at all. Each must end the search at once, and an empty first line is kept as text.
    for (std::string first : {"to: lower case", "Subject without colon", " @MSGID: indented", "@MSGIDX", "@ alone", ""}) {
        MessageText text = decodeMessageText(classic({first, "next"}), CHARSET_UNMARKED);
        EXPECT_EQ(text.lines, (Lines{first, "next"})) << first;
    }
}

TEST(MessageText, ClassicBodiesKeepEveryByte) {
    // The NUL stays inside its line and the 40 spaces at the end, which have no line end, form a
    // line of their own: nothing is trimmed or cut at this stage.
    std::string body = classic({"  Caf\x82 \xB3 box", "", "tab\there", std::string("nul\0cut", 7)}) + std::string(40, ' ');
    MessageText text = decodeMessageText(body, CHARSET_UNMARKED);
    EXPECT_EQ(text.lines, (Lines{"  Caf\x82 \xB3 box", "", "tab\there", std::string("nul\0cut", 7), std::string(40, ' ')}));
    // A line feed in a body with 0xE3 line ends is a byte of its line.
    EXPECT_EQ(decodeMessageText("a\nb\xE3" "c", CHARSET_UNMARKED).lines, (Lines{"a\nb", "c"}));
}

// How the character set is chosen: the mark first, else the bytes.
TEST(MessageText, DecodesUtf8ByItsMarkOrItsBytes) {
    const std::string cafe = "Caf\xC3\xA9 \xE2\x94\x82 \xCF\x80";  // "Café │ π"
    // The letter π becomes 0xE3, the same byte that ends a classic line. Splitting at 0xE3 after
    // the recoding would lose it, so these cases also check that it stays in its line.
    const std::string cafe437 = "Caf\x82 \xB3 \xE3";
    // A mark for code page 437 wins even over bytes that are valid UTF-8, which then stay as they
    // are. Without a mark, valid multi-byte characters make a body UTF-8, while pure ASCII is
    // reported as not UTF-8, since it reads the same in both sets.
    struct Case {
        const char* name;
        std::string body;
        BodyCharset marked;
        Lines lines;
        bool utf8;
    } cases[] = {
        {"marked by HEADERS.DAT", withLineFeeds({cafe, "two"}), CHARSET_UTF8, {cafe437, "two"}, true},
        {"unmarked, valid multi-byte", withLineFeeds({cafe, "two"}), CHARSET_UNMARKED, {cafe437, "two"}, true},
        {"marked by CHRS", withLineFeeds({"\x01" "CHRS: UTF-8 4", cafe}), CHARSET_UNMARKED, {cafe437}, true},
        {"CRLF ends", cafe + "\r\ntwo\r\n", CHARSET_UTF8, {cafe437, "two"}, true},
        {"HEADERS.DAT says code page 437", withLineFeeds({cafe}), CHARSET_CP437, {cafe}, false},
        {"CHRS names another set", withLineFeeds({"\x01" "CHRS: CP437 2", cafe}), CHARSET_UNMARKED, {cafe}, false},
        {"ASCII only stays classic", withLineFeeds({"plain"}), CHARSET_UNMARKED, {"plain"}, false},
        {"code page 437 bytes", classic({"\x82t\xE9"}), CHARSET_UNMARKED, {"\x82t\xE9"}, false},
    };
    for (const Case& c : cases) {
        MessageText text = decodeMessageText(c.body, c.marked);
        EXPECT_EQ(text.lines, c.lines) << c.name;
        EXPECT_EQ(text.utf8, c.utf8) << c.name;
    }
}

// Invalid sequences in a body marked UTF-8: each stray byte one substitute
// cell, nothing after it lost, and no control byte reaches a line.
TEST(MessageText, InvalidUtf8IsSubstitutedNeverSwallowed) {
    // Broken sequences give one ? per byte: the two bytes of the overlong form give two, the three
    // of the surrogate three. A valid character without a glyph is one character and gives a
    // single ?, though it has three bytes too. The smiley comes out as 0x01, its own cell in code
    // page 437.
    struct Case {
        const char* name;
        std::string body;
        std::string line;
    } cases[] = {
        {"lone continuation", "a\x80" "b", "a?b"},
        {"cut before ASCII", "a\xC3" "b", "a?b"},
        {"cut three-byte", "a\xE2\x94" "b", "a??b"},
        {"overlong", "a\xC0\xAF" "b", "a??b"},
        {"surrogate", "a\xED\xA0\x80" "b", "a???b"},
        {"beyond U+10FFFF", "a\xF4\x90\x80\x80" "b", "a????b"},
        {"truncated at the end", "ab\xE2\x82", "ab??"},
        {"no glyph", "a\xE4\xB8\xAD" "b", "a?b"},
        {"glyph on a control byte", "a\xE2\x97\x98" "b\xE2\x86\x90", "a?b?"},  // ◘ is 0x08, ← is 0x1B
        {"smileys have glyphs", "\xE2\x98\xBA", "\x01"},
        {"no glyph for curly quotes", "\xE2\x80\x9Cq\xE2\x80\x9D", "?q?"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeMessageText(c.body, CHARSET_UTF8).lines, Lines{c.line}) << c.name;
    // 0xE3 that begins no character ends a line even in a UTF-8 body.
    EXPECT_EQ(decodeMessageText("a\xE3" "b\n", CHARSET_UTF8).lines, (Lines{"a", "b"}));
    // An unmarked body with one invalid byte is code page 437.
    EXPECT_FALSE(decodeMessageText("Caf\xC3\xA9 \x82\n", CHARSET_UNMARKED).utf8);
}

TEST(Utf8Text, FieldsDecodeOneCellPerCharacter) {
    // The two ? have different causes: the first is the euro sign, a whole character without a
    // glyph, the second a lone first byte at the end.
    EXPECT_EQ(utf8FieldToCp437("Jos\xC3\xA9 \xE2\x82\xAC\xC3"), "Jos\x82 ??");
    EXPECT_TRUE(bodyIsUtf8("ok \xC3\xA9\xE2\x82", CHARSET_UNMARKED));  // read in part: cut at the end
    // The same two bytes with a space after them are no longer a cut at the end but an error in
    // the middle, and the body does not count as UTF-8.
    EXPECT_FALSE(bodyIsUtf8("ok \xC3\xA9\xE2\x82 x", CHARSET_UNMARKED));
}

}  // namespace
