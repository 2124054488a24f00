#include <gtest/gtest.h>

#include "fixture/fixture.h"
#include "qwk/reply_headers.h"

namespace {

TEST(ReplyHeadings, OnlyValuesBeyondTheHeaderFieldsNeedThem) {
    const std::string fits(25, 'x'), longer(26, 'x');
    EXPECT_FALSE(needsReplyHeadings("", ""));
    EXPECT_FALSE(needsReplyHeadings(fits, fits));
    EXPECT_TRUE(needsReplyHeadings(longer, "Hi"));
    EXPECT_TRUE(needsReplyHeadings("SAM", longer));
}

TEST(ReplyHeadings, SectionIsNamedByTheHeaderOffsetInHexadecimal) {
    EXPECT_EQ(replyHeadingSection({128, "SAM", "Hello"}), "[80]\r\nTo=SAM\r\nSubject=Hello\r\n");
    EXPECT_EQ(replyHeadingSection({0x1a80, "", ""}), "[1a80]\r\nTo=\r\nSubject=\r\n");
    // No value can end its line early or open a section of its own.
    EXPECT_EQ(replyHeadingSection({512, "A\r\n[80]", "B\nTo=X\x01"}), "[200]\r\nTo=A  [80]\r\nSubject=B To=X \r\n");
    EXPECT_EQ(replyHeadersFileName("MYBBS"), "MYBBS.HDR");
}

TEST(ReplyHeadings, WalkTheRepliesOfAReplyFile) {
    fixture::Reply first, second;
    first.to = "SAM SYSOP";
    first.subject = "Re: Gardening";
    first.lines = {"One line."};
    second.lines = std::vector<std::string>(30, std::string(60, 'x'));  // several text blocks
    std::string file = fixture::replyMsg("MYBBS", {first, second, first});
    std::vector<ReplyHeading> headings = replyFileHeadings(file);
    ASSERT_EQ(headings.size(), 3u);
    EXPECT_EQ(headings[0].offset, 128u);
    EXPECT_EQ(headings[0].to, "SAM SYSOP");
    EXPECT_EQ(headings[0].subject, "Re: Gardening");
    EXPECT_EQ(headings[1].offset, 256u + 128u) << "one text block after the first header";
    EXPECT_EQ(headings[1].to, "ALL");
    EXPECT_GT(headings[2].offset, headings[1].offset + 10 * 128);

    // A damaged file gives the replies before the damage.
    struct Case {
        const char* what;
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
    for (const Case& c : cases) EXPECT_EQ(replyFileHeadings(c.bytes).size(), c.replies) << c.what;
}

}  // namespace
