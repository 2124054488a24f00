/*
 * Checks how the long forms of a message's fields are chosen and brought to code page 437. The
 * tests build a fixed-width header, an optional HEADERS.DAT section and a body run through
 * decodeMessageText, which has to come first because chooseLongFields takes the board lines from
 * its result. The header's own fields are the last resort for names and subject.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qwk/long_fields.h"

using namespace brindlex;

namespace {

// Blanks fill the header because its fields are padded and carry no terminator. Each text must fit
// its 25 bytes, as the copies are not cut and would run into what follows.
QwkHeader headerWith(const char* to, const char* from, const char* subject) {
    QwkHeader header;
    std::memset(&header, ' ', sizeof header);
    std::memcpy(header.toName, to, std::strlen(to));
    std::memcpy(header.fromName, from, std::strlen(from));
    std::memcpy(header.subject, subject, std::strlen(subject));
    return header;
}

// A value taken from the header keeps its blanks up to the full 25, unlike one from a section or a
// QWKE line.
std::string padded(std::string text) {
    text.resize(25, ' ');
    return text;
}

// HEADERS.DAT first, then the QWKE lines, then the header's own fields.
TEST(LongFields, TakeTheWholestSourceThere) {
    const QwkHeader header = headerWith("ALL", "A WRITER CUT AT TWENTY-FI", "Cut subject");
    HeaderSection section;
    section.subject = "Subject of the section, over twenty-five";
    section.from = "Writer \xC3\xA9";  // UTF-8 in practice although unmarked
    MessageText text = decodeMessageText("To: The Whole Recipient Of The Kludge\xE3" "From: Kludge Writer\xE3" "Hi\xE3",
                                         CHARSET_UNMARKED);

    // Each field is chosen on its own: the section has no To, so the QWKE line supplies it, while
    // the From of the lines loses to the section's.
    LongFields both = chooseLongFields(header, &section, text);
    EXPECT_EQ(both.subject, "Subject of the section, over twenty-five");
    EXPECT_EQ(both.from, "Writer \x82");
    EXPECT_EQ(both.to, "The Whole Recipient Of The Kludge");

    LongFields kludgesOnly = chooseLongFields(header, nullptr, text);
    EXPECT_EQ(kludgesOnly.from, "Kludge Writer");
    EXPECT_EQ(kludgesOnly.subject, padded("Cut subject"));

    LongFields classic = chooseLongFields(header, nullptr, decodeMessageText("Hi\xE3", CHARSET_UNMARKED));
    EXPECT_EQ(classic.to, padded("ALL"));
    EXPECT_EQ(classic.from, "A WRITER CUT AT TWENTY-FI");
    EXPECT_FALSE(classic.utf8);
}

// The identifiers a reply answers to: the section's, else the board lines'.
TEST(LongFields, TakeTheMessageIdOfTheSectionElseOfTheBoardLine) {
    const QwkHeader header = headerWith("ALL", "x", "x");
    MessageText text = decodeMessageText("@MSGID: 1:2/3 abcd\xE3@REPLY: 1:2/3 0001\xE3Hi\xE3", CHARSET_UNMARKED);
    LongFields kludges = chooseLongFields(header, nullptr, text);
    EXPECT_EQ(kludges.messageId, "1:2/3 abcd");
    EXPECT_EQ(kludges.inReplyTo, "1:2/3 0001");
    HeaderSection section;
    section.messageId = "<12@board>";
    LongFields both = chooseLongFields(header, &section, text);
    EXPECT_EQ(both.messageId, "<12@board>");
    EXPECT_EQ(both.inReplyTo, "1:2/3 0001");

    // In UTF-8 text a C1 control is one too; the identifier stays undecoded.
    MessageText utf8 = decodeMessageText("@MSGID: <\xC2\x85\xC3\xA9\r@x>\nSubject: a\xC2\x9F" "b\nHi \xC3\xA9\n", CHARSET_UTF8);
    LongFields decoded = chooseLongFields(header, nullptr, utf8);
    EXPECT_EQ(decoded.messageId, "< \xC3\xA9 @x>");
    EXPECT_EQ(decoded.subject, "a b");
}

TEST(LongFields, DecodeByTheMarkOfTheSection) {
    const QwkHeader header = headerWith("ALL", "Jos\xC3\xA9", "x");
    HeaderSection cp437;
    // C3 A9 would be valid UTF-8, and in an unmarked section it is decoded, but here the mark wins
    // and the bytes stay two code page 437 characters.
    cp437.subject = "Caf\xC3\xA9";
    cp437.charset = CHARSET_CP437;
    MessageText body = decodeMessageText("Hi\n", CHARSET_CP437);
    EXPECT_EQ(chooseLongFields(header, &cp437, body).subject, "Caf\xC3\xA9");  // code page 437 bytes kept

    HeaderSection utf8;
    utf8.subject = "Caf\xC3\xA9 \xC3";
    utf8.charset = CHARSET_UTF8;
    MessageText utf8Body = decodeMessageText("Hi \xC3\xA9\n", CHARSET_UTF8);
    LongFields fields = chooseLongFields(header, &utf8, utf8Body);
    EXPECT_EQ(fields.subject, "Caf\x82 ?");
    // The field is not padded again: 5 bytes of name become 4, so 24 bytes are left of the 25.
    EXPECT_EQ(fields.from, "Jos\x82" + std::string(20, ' '));  // the header of a UTF-8 message, decoded too
    EXPECT_TRUE(fields.utf8);

    // A header field cut inside a character: the cut bytes are substitutes.
    const QwkHeader cut = headerWith("ALL", "x", "Caf\xC3\xA9 societies of the w\xC3");
    EXPECT_EQ(chooseLongFields(cut, nullptr, utf8Body).subject, "Caf\x82 societies of the w?");
    // C4 C4 is not UTF-8, though the second C4 with AF would be. The field is kept byte for byte
    // instead of being decoded in part, unlike the one above, which only breaks off at its end.
    const QwkHeader box = headerWith("ALL", "x", "\xC4\xC4\xAF box");  // code page 437 in a UTF-8 message
    MessageText boxBody = decodeMessageText("Hi \xC3\xA9\n", CHARSET_UNMARKED);
    EXPECT_EQ(chooseLongFields(box, nullptr, boxBody).subject.substr(0, 7), "\xC4\xC4\xAF box");
}

}  // namespace
