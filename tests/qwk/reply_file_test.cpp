// The reply file read back into records: whole records up to the first
// that is not one, the bytes after it kept, and the file given back byte
// for byte from the records.
#include "qwk/reply_file.h"

#include <gtest/gtest.h>

#include "fixture/fixture.h"

using namespace brindlex;

namespace {

fixture::Reply reply(const std::string& subject, std::vector<std::string> lines) {
    fixture::Reply r;
    r.subject = subject;
    r.lines = std::move(lines);
    return r;
}

const std::string FILE_OF_THREE =
    fixture::replyMsg("MYBBS", {reply("One", {"a"}), reply("Two", {std::string(200, 'b')}), reply("Three", {"c"})});

// 1024 bytes: the board id block, then records of 2, 3 and 2 blocks.
constexpr size_t SECOND = 384, THIRD = 768;

// The file with the block count of its second record set.
std::string withSecondCount(const char* count) {
    std::string file = FILE_OF_THREE;
    file.replace(SECOND + 116, 6, count);
    return file;
}

TEST(ReplyFile, RecordsUpToTheFirstThatIsNone) {
    struct Case {
        const char* what;
        std::string bytes;
        size_t replies;
        size_t restSize;
    } cases[] = {
        {"whole", FILE_OF_THREE, 3, 0},
        {"cut in the middle of the last record", FILE_OF_THREE.substr(0, 1024 - 60), 2, 1024 - 60 - THIRD},
        {"cut in the middle of a header", FILE_OF_THREE.substr(0, SECOND + 100), 1, 100},
        {"a count past the end", withSecondCount("99    "), 1, 1024 - SECOND},
        {"a count of none", withSecondCount("0     "), 1, 1024 - SECOND},
        {"a count that is no number", withSecondCount("xx    "), 1, 1024 - SECOND},
        // Too small: its last text block would be read as a header, which it is not.
        {"a count too small", withSecondCount("2     "), 2, 1024 - SECOND - 256},
        {"only the board id block", FILE_OF_THREE.substr(0, 128), 0, 0},
        {"shorter than a block", "MYB", 0, 0},
    };
    for (const Case& c : cases) {
        ReplyFileImage image = parseReplyFile(c.bytes);
        EXPECT_EQ(image.replies.size(), c.replies) << c.what;
        EXPECT_EQ(image.rest.size(), c.restSize) << c.what;
        EXPECT_EQ(replyFileBytes(image), c.bytes) << c.what;
    }
}

TEST(ReplyFile, DeletingOneKeepsEveryOtherByteAndSetsTheCounts) {
    ReplyFileImage image = parseReplyFile(FILE_OF_THREE.substr(0, FILE_OF_THREE.size() - 60));
    const std::string rest = image.rest;
    image.replies.erase(image.replies.begin());
    std::string bytes = replyFileBytes(image);
    EXPECT_EQ(bytes, FILE_OF_THREE.substr(0, 128) + FILE_OF_THREE.substr(SECOND, THIRD - SECOND) + rest);
    EXPECT_EQ(image.replies[0].offset, 128u);
    // A text grown by a block gets its count.
    image.replies[0].blocks += std::string(128, ' ');
    bytes = replyFileBytes(image);
    EXPECT_EQ(bytes.substr(128 + 116, 6), "4     ");
    EXPECT_EQ(bytes.substr(128 + 4 * 128), rest);
}

TEST(ReplyFile, TextLines) {
    StoredReply stored{};
    stored.blocks = "Hello\xE3\xE3 * Tag\xE3";
    stored.blocks.resize(128, ' ');
    EXPECT_EQ(replyTextLines(stored, false), (std::vector<std::string>{"Hello", "", " * Tag"}));
    EXPECT_EQ(replyDosText(stored, false), "Hello\r\n\r\n * Tag\r\n");
    stored.blocks = "Caf\xC3\xA9\r\nzwei\n";
    stored.blocks.resize(128, ' ');
    EXPECT_EQ(replyTextLines(stored, true), (std::vector<std::string>{"Caf\xC3\xA9", "zwei"}));
}

}  // namespace
