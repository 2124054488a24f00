/*
 * Checks which replies need a separate text of long heading fields, how one reply's section of it
 * is written, and how the sections are read back. The last test makes the full round: replyMsg
 * builds a reply file, parseReplyFile splits it, storedReplyHeadings pairs each reply with its
 * section, and replyHeadersDat writes the sections again. A section and its reply are tied
 * together by the byte offset of the reply's header, so the offsets checked here matter as much as
 * the texts.
 */
#include <gtest/gtest.h>

#include "fixture/fixture.h"
#include "qwk/reply_headers.h"

using namespace brindlex;

namespace {

TEST(ReplyHeadings, OnlyLongUtf8OrAnsweringRepliesNeedThem) {
    // 25 bytes fill a header field exactly and 26 are one too many, so the pair tests both sides
    // of the limit.
    const std::string fits(25, 'x'), longer(26, 'x');
    struct Case {
        const char* what;
        ReplyHeading heading;
        bool needed;
    } cases[] = {
        {"empty fields", {128, "", ""}, false},
        {"fields that fit", {128, fits, fits}, false},
        {"a long To", {128, longer, "Hi"}, true},
        {"a long Subject", {128, "SAM", longer}, true},
        {"UTF-8", {128, "SAM", "Hi", true}, true},
        {"answering a Message-ID", {128, "SAM", "Hi", false, "<1@board>"}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(needsReplyHeadings(c.heading), c.needed) << c.what;
}

TEST(ReplyHeadings, SectionIsNamedByTheHeaderOffsetAndAlwaysSaysUtf8) {
    EXPECT_EQ(replyHeadingSection({128, "SAM", "Hello"}), "[80]\r\nUtf8=false\r\nTo=SAM\r\nSubject=Hello\r\n");
    // The offset is written in lower-case hex without padding, and an empty field still gets its
    // line.
    EXPECT_EQ(replyHeadingSection({0x1a80, "", ""}), "[1a80]\r\nUtf8=false\r\nTo=\r\nSubject=\r\n");
    EXPECT_EQ(replyHeadingSection({0x200, "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "Re: \xCF\x80", true, "<9@board>"}),
              "[200]\r\nUtf8=true\r\nTo=\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\r\nSubject=Re: \xCF\x80\r\nIn-Reply-To=<9@board>\r\n");
    // No value can end its line early or open a section of its own; in
    // UTF-8 a C1 control is one too, in code page 437 its bytes are letters.
    EXPECT_EQ(replyHeadingSection({512, "A\r\n[80]", "B\nTo=X\x01\x85", false, "<1\r\n[80]>"}),
              "[200]\r\nUtf8=false\r\nTo=A  [80]\r\nSubject=B To=X \x85\r\nIn-Reply-To=<1  [80]>\r\n");
    // The literal is split because B is a hex digit and would be read into the escape before it.
    // The two bytes C2 85 are one character and give one blank, not two.
    EXPECT_EQ(replyHeadingSection({512, "A\xC2\x85" "B", "x", true}), "[200]\r\nUtf8=true\r\nTo=A B\r\nSubject=x\r\n");
}

TEST(ReplyHeadings, TheWholeFileHasASectionForEveryReplyOnceOneNeedsIt) {
    // The second offset, 384, is 180 in hex, the name its section has below.
    std::vector<ReplyHeading> classic = {{128, "ALL", "Hello"}, {384, "SAM", "Re: Hi"}};
    EXPECT_EQ(replyHeadersDat(classic), "");
    std::vector<ReplyHeading> one = classic;
    // Only the second reply needs a section, yet the first gets one as well: the text is either
    // empty or complete.
    one[1].inReplyTo = "<2@board>";
    EXPECT_EQ(replyHeadersDat(one), "[80]\r\nUtf8=false\r\nTo=ALL\r\nSubject=Hello\r\n"
                                    "[180]\r\nUtf8=false\r\nTo=SAM\r\nSubject=Re: Hi\r\nIn-Reply-To=<2@board>\r\n");
}

TEST(ReplyHeadings, WalkTheRepliesOfAReplyFileWithTheirSections) {
    fixture::Reply first, second;
    first.to = "SAM SYSOP";
    first.subject = "Re: Gardening";
    first.lines = {"One line."};
    second.lines = std::vector<std::string>(30, std::string(60, 'x'));  // several text blocks
    std::string file = fixture::replyMsg("MYBBS", {first, second, first});
    // With no sections given, the headings come from the header fields in the reply file alone.
    std::vector<ReplyHeading> headings = storedReplyHeadings(parseReplyFile(file), "");
    ASSERT_EQ(headings.size(), 3u);
    EXPECT_EQ(headings[0].offset, 128u);
    EXPECT_EQ(headings[0].to, "SAM SYSOP");
    EXPECT_EQ(headings[0].subject, "Re: Gardening");
    // The first header ends at 256 and its short text takes one block, so the second header is at
    // 384.
    EXPECT_EQ(headings[1].offset, 256u + 128u) << "one text block after the first header";
    EXPECT_EQ(headings[1].to, "ALL");
    // 30 lines of 60 letters are 1800 bytes, more than 14 blocks, so a walk that stepped over too
    // few blocks would land short of this bound.
    EXPECT_GT(headings[2].offset, headings[1].offset + 10 * 128);

    // What a reply's section says comes before its header fields; the file
    // written anew from them is the one read.
    std::vector<ReplyHeading> whole = headings;
    // The stored header still says ALL, so getting this name back proves that the section wins.
    whole[1].to = "A Recipient With A Name Longer Than Its Field";
    whole[1].utf8 = true;
    whole[2].inReplyTo = "<3@board>";
    std::string written = replyHeadersDat(whole);
    std::vector<ReplyHeading> read = storedReplyHeadings(parseReplyFile(file), written);
    ASSERT_EQ(read.size(), 3u);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].to, whole[i].to) << i;
        EXPECT_EQ(read[i].subject, whole[i].subject) << i;
        EXPECT_EQ(read[i].utf8, whole[i].utf8) << i;
        EXPECT_EQ(read[i].inReplyTo, whole[i].inReplyTo) << i;
    }
    EXPECT_EQ(replyHeadersDat(read), written);

    // A damaged file gives the replies before the damage.
    struct Case {
        const char* what;
        // The block count is the six bytes from 116 to 121 of a header. For the first reply,
        // behind the 128-byte id block, that is 244 to 249 of the file.
        std::string bytes;
        size_t replies;
    } cases[] = {
        {"empty", "", 0},
        {"only the board id block", file.substr(0, 128), 0},
        {"cut inside the second reply", file.substr(0, headings[1].offset + 200), 1},
        {"block count of no number", file.substr(0, 128 + 116) + "xx    " + file.substr(128 + 122), 0},
        {"block count of zero", file.substr(0, 128 + 116) + "0     " + file.substr(128 + 122), 0},
        {"block count past the end", file.substr(0, 128 + 116) + "999999" + file.substr(128 + 122), 0},
    };
    // The sections passed in still describe three replies, so the smaller counts show that the
    // reply file decides how many headings there are.
    for (const Case& c : cases)
        EXPECT_EQ(storedReplyHeadings(parseReplyFile(c.bytes), written).size(), c.replies) << c.what;
}

}  // namespace
