#include "composer/reply_record.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>

#include <algorithm>

#include "composer/work_file.h"
#include "composer_fixture.h"
#include "qwk/screens/session_access.h"
#include "support/scripted_backend.h"

using namespace brindlex;

namespace {

// Stands for a line end in stored text: textBlocks puts it where the text has "\n".
const char E3 = '\xE3';

// Takes numbers so that zero bytes can be part of the string; a plain C literal would end at the
// first one.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// Reads the struct as raw bytes, so it relies on QwkHeader being laid out as exactly the 128 bytes
// of the record.
std::string headerBytes(const QwkHeader& header) { return std::string(reinterpret_cast<const char*>(&header), 128); }

// The tail every reply header of these tests shares after the subject.
std::string tail(const std::string& password, const std::string& reference, int blockCount, int conference) {
    // These fields fill bytes 96 to 127: password at 96, reference at 108, block count at 116,
    // \xE1 at 122 and the conference number at 123, low byte first. Conference 300 is 0x012C and
    // gives \x2C \x01.
    return ComposerTest::field(password, 12) + ComposerTest::field(reference, 8) +
           ComposerTest::field(std::to_string(blockCount), 6) + "\xE1" +
           bytes({conference & 0xFF, conference >> 8, 0, 0}) + " ";
}

QwkHeader answeredHeader(const char* number, char netTag) {
    QwkHeader header;
    std::memset(&header, ' ', sizeof header);
    // Copies exactly 7 bytes, so callers pass the number already padded with blanks.
    std::memcpy(header.msgNumber, number, 7);
    std::memcpy(header.fromName, "SAM SYSOP", 9);
    header.netTag = netTag;
    return header;
}

struct ReplyRecordTest : ComposerTest {
    // Stores MESSAGE.XXX as the composer does after the user accepted it.
    StoreResult store(const Composition& c, bool tagline = true) {
        if (tagline) {
            StoreResult tagged = appendTagline(config().tagline);
            if (tagged != STORE_OK) return tagged;
        }
        StoreResult result;
        Composition stored = c;
        int blocks = makeTextBlocks(result, stored);
        if (blocks < 0) return result;
        return storeReply(stored, blocks);
    }
};

}  // namespace

TEST_F(ReplyRecordTest, HeadersByteForByte) {
    const OpenPacket& packet = openPacketState();
    QwkHeader answered = answeredHeader("1234   ", ' ');

    Composition reply = composition(COMPOSE_REPLY, 0);
    reply.to = "SAM SYSOP";
    reply.subject = "A subject that is far too long for the field";
    EXPECT_EQ(headerBytes(replyHeader(reply, packet.conferences[0], "JOHN DOE", &answered, 1)),
              " 7      02-03-2604:05" + field("SAM SYSOP", 25) + field("JOHN DOE", 25) +
                  "A subject that is far too" + tail("", "1234", 2, 7));

    // Control bytes of the answered message's header fields go out as blanks.
    Composition forged = composition(COMPOSE_REPLY, 0);
    forged.to = "EVE\r\n\x1B[2J";
    forged.subject = "Re: \x7F\x01x";
    std::string forgedHeader = headerBytes(replyHeader(forged, packet.conferences[0], "JOHN DOE", &answered, 1));
    EXPECT_EQ(forgedHeader.substr(21, 25), field("EVE   [2J", 25));
    EXPECT_EQ(forgedHeader.substr(71, 25), field("Re:   x", 25));

    Composition privateNew = composition(COMPOSE_NEW, 0);
    privateNew.sendAs = SEND_PRIVATE;
    EXPECT_EQ(headerBytes(replyHeader(privateNew, packet.conferences[0], "JOHN DOE", nullptr, 3)),
              "*7      02-03-2604:05" + field("ALL", 25) + field("JOHN DOE", 25) + field("Hello", 25) +
                  tail("", "", 4, 7));

    Composition conference300 = composition(COMPOSE_NEW, 1);
    std::string header300 = headerBytes(replyHeader(conference300, packet.conferences[1], "JOHN DOE", nullptr, 1));
    EXPECT_EQ(header300.substr(1, 7), "300    ");
    EXPECT_EQ(header300.substr(123, 2), bytes({0x2C, 0x01}));

    Composition lakota = composition(COMPOSE_REPLY, 1);
    lakota.netStatus = NET_LOCAL_ECHO;
    lakota.deleteFromQueue = true;
    lakota.nodeVerified = true;
    std::strcpy(lakota.nodeNumber, "1234ABCD");
    EXPECT_EQ(headerBytes(replyHeader(lakota, packet.conferences[1], "JOHN DOE", &answered, 1)),
              " DL     02-03-2604:05" + field("ALL", 25) + field("JOHN DOE", 25) + field("Hello", 25) +
                  tail("1234ABCD", "1234", 2, 300));

    Composition localOnly = composition(COMPOSE_NEW, 0);
    localOnly.netStatus = NET_LOCAL_ECHO;
    localOnly.nodeVerified = false;
    std::strcpy(localOnly.nodeNumber, "1234ABCD");  // not verified: not stored
    std::string local = headerBytes(replyHeader(localOnly, packet.conferences[0], "JOHN DOE", nullptr, 1));
    EXPECT_EQ(local.substr(1, 7), " L     ");
    EXPECT_EQ(local.substr(96, 12), field("", 12));
}

TEST(PadField, FillsToTheWidthAndLeavesLongerTexts) {
    char text[16] = "abc";
    // Padding is done in place, so the buffer needs room for the width and the terminating NUL.
    padField(text, 6, '.');
    EXPECT_STREQ(text, "abc...");
    char full[16] = "abcdefgh";
    padField(full, 6, '.');
    EXPECT_STREQ(full, "abcdefgh");
}

TEST_F(ReplyRecordTest, TextBlocks) {
    std::string exact(128, 'x');
    // The count is length / 128 + 1, so a text that fills its last block exactly is followed by a
    // whole block of blanks: 128 / 128 + 1 = 2.
    std::string two = textBlocks(exact);
    ASSERT_EQ(two.size(), 256u);
    EXPECT_EQ(two.substr(128), std::string(128, ' '));
    EXPECT_EQ(textBlocks("ab\ncd"), "ab" + std::string(1, E3) + "cd" + std::string(123, ' '));
    // A NUL in the last, partial block ends its text.
    EXPECT_EQ(textBlocks(std::string("ab\0cd", 5)), "ab" + std::string(126, ' '));
    // By the same rule, empty text still takes one block.
    EXPECT_EQ(textBlocks(""), std::string(128, ' '));
}

// A UTF-8 reply keeps its LF line ends and every byte of its characters
// (0xE3 leads many); a code page 437 line in it, the tag line, gets its glyphs.
TEST_F(ReplyRecordTest, Utf8TextBlocks) {
    const std::string hiragana = "\xE3\x81\x82 \xCF\x80";  // あ π
    const std::string sent = hiragana + "\n * Brindlex \xC2\xBB Tagged\n";
    EXPECT_EQ(utf8TextBlocks(hiragana + "\n * Brindlex \xAF Tagged\n"), sent + std::string(128 - sent.size(), ' '));
    EXPECT_EQ(utf8TextBlocks(std::string(128, 'x')).size(), 256u);
}

TEST_F(ReplyRecordTest, ExactBlockTextGivesBlockCountThree) {
    // 128 characters once the CR is dropped, stored without a tag line as a carbon copy is.
    write(MESSAGE_TEXT_FILE, std::string(126, 'y') + "\r\n" + "y");
    ASSERT_EQ(store(composition(COMPOSE_NEW, 0), false), STORE_OK);
    std::string file = read("MYBBS.MSG");
    // Board id, header and two text blocks, the last one blank. The count in the header is 3
    // because the id block is not part of the record.
    ASSERT_EQ(file.size(), 4u * 128);
    EXPECT_EQ(file.substr(128 + 116, 6), "3     ");
    EXPECT_EQ(file.substr(3 * 128), std::string(128, ' '));
}

TEST_F(ReplyRecordTest, EmptyTextWithTagline) {
    write(MESSAGE_TEXT_FILE, "");
    ASSERT_EQ(store(composition(COMPOSE_NEW, 0)), STORE_OK);
    std::string file = read("MYBBS.MSG");
    ASSERT_EQ(file.size(), 3u * 128);
    // The tag line brings a line end before and after itself, so it starts on a new line even when
    // the text has none.
    std::string tag = std::string(1, E3) + " * Brindlex #1.6 * Tagged" + E3;
    EXPECT_EQ(file.substr(256), tag + std::string(128 - tag.size(), ' '));
    EXPECT_EQ(file.substr(0, 128), field("MYBBS", 128));
}

TEST_F(ReplyRecordTest, AddRequestIsTwoEmptyLinesAndTheTagline) {
    write(MESSAGE_TEXT_FILE, "\r\n\r");  // "\n\r" written as text
    ASSERT_EQ(store(composition(COMPOSE_ADD, 0)), STORE_OK);
    // The CRs are dropped and the one "\n" gives the first \xE3; the second is the one that leads
    // the tag line.
    std::string tag = std::string(1, E3) + E3 + " * Brindlex #1.6 * Tagged" + E3;
    EXPECT_EQ(read("MYBBS.MSG").substr(256), tag + std::string(128 - tag.size(), ' '));
}

TEST_F(ReplyRecordTest, CtrlZIsReplacedByTheTagline) {
    write(MESSAGE_TEXT_FILE, "Hello\r\n\x1A");
    ASSERT_EQ(appendTagline(config().tagline), STORE_OK);
    EXPECT_EQ(read(MESSAGE_TEXT_FILE), "Hello\r\n\r\n * Brindlex #1.6 * Tagged\r\n");
    write(MESSAGE_TEXT_FILE, "No line end");
    ASSERT_EQ(appendTagline(config().tagline), STORE_OK);
    EXPECT_EQ(read(MESSAGE_TEXT_FILE), "No line end\r\n * Brindlex #1.6 * Tagged\r\n");
}

// A pi, typed or quoted, is the byte of the QWK line end: it is spelt out.
TEST_F(ReplyRecordTest, PiNeverEndsALine) {
    EXPECT_EQ(textBlocks("\xE3r\xFD = 3\xE3\n"), field("pir\xFD = 3pi" + std::string(1, E3), 128));
    write(MESSAGE_TEXT_FILE, "Area \xE3r\xFD\r\n");
    ASSERT_EQ(store(composition(COMPOSE_NEW, 0)), STORE_OK);
    std::string text = read("MYBBS.MSG").substr(256);
    EXPECT_EQ(text.substr(0, 10), "Area pir\xFD" + std::string(1, E3));
    EXPECT_EQ(std::count(text.begin(), text.end(), E3), 3) << "the text's line end and the tag line's two";
}

TEST_F(ReplyRecordTest, FirstReplyCreatesTheBbsIdBlockLaterOnesAppend) {
    write(MESSAGE_TEXT_FILE, "one\r\n");
    ASSERT_EQ(store(composition(COMPOSE_NEW, 0)), STORE_OK);
    write(MESSAGE_TEXT_FILE, "two\r\n");
    ASSERT_EQ(store(composition(COMPOSE_NEW, 1)), STORE_OK);
    std::string file = read("MYBBS.MSG");
    // The id block is written once, and each reply adds a header and one text block: 1 + 2 + 2.
    // The second header therefore starts at 384 and its text at 512.
    ASSERT_EQ(file.size(), 5u * 128);
    EXPECT_EQ(file.substr(0, 128), field("MYBBS", 128));
    EXPECT_EQ(file.substr(256, 4), "one" + std::string(1, E3));
    EXPECT_EQ(file.substr(384 + 1, 7), "300    ");
    EXPECT_EQ(file.substr(512, 4), "two" + std::string(1, E3));
}

TEST_F(ReplyRecordTest, FailedWriteLeavesTheReplyFileAsItWas) {
    write(MESSAGE_TEXT_FILE, "first\r\n");
    ASSERT_EQ(store(composition(COMPOSE_NEW, 0)), STORE_OK);
    std::string before = read("MYBBS.MSG");

    // A file size limit makes the next write stop half-way, as a full disk would.
    write(MESSAGE_TEXT_FILE, std::string(600, 'z'));
    StoreResult tagged = appendTagline(config().tagline);
    StoreResult blocksResult;
    Composition next = composition(COMPOSE_NEW, 0);
    int blocks = makeTextBlocks(blocksResult, next);
    ASSERT_EQ(tagged, STORE_OK);
    ASSERT_GT(blocks, 0);
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = before.size() + 300;
    setrlimit(RLIMIT_FSIZE, &limit);
    StoreResult result = storeReply(composition(COMPOSE_NEW, 0), blocks);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(result, STORE_REPLY_UNWRITABLE);
    EXPECT_EQ(read("MYBBS.MSG"), before);
}

// A reply too long for the header's fields brings the whole values in the
// headings file, with a section for every reply stored before and after;
// replies that fit bring none.
TEST_F(ReplyRecordTest, LongToOrSubjectKeepsTheWholeValuesBesideTheReplyFile) {
    const std::string longSubject = "A subject of sixty characters, far more than the header holds";
    write(MESSAGE_TEXT_FILE, "first\r\n");
    ASSERT_EQ(store(composition(COMPOSE_NEW, 0)), STORE_OK);
    EXPECT_FALSE(workFileExists("MYBBS.HDR")) << "classic replies need none";

    Composition reply = composition(COMPOSE_NEW, 1);  // the whole fields a reply takes
    reply.to = "BARTHOLOMEW MAXIMILIAN FEATHERSTONE";
    reply.subject = longSubject;
    write(MESSAGE_TEXT_FILE, std::string(200, 'y') + "\r\n");
    ASSERT_EQ(store(reply), STORE_OK);
    write(MESSAGE_TEXT_FILE, "third\r\n");
    ASSERT_EQ(store(composition(COMPOSE_NEW, 0)), STORE_OK);

    std::string file = read("MYBBS.MSG");
    ASSERT_EQ(file.size(), 8u * 128);
    EXPECT_EQ(file.substr(384 + 21, 25), "BARTHOLOMEW MAXIMILIAN FE");
    EXPECT_EQ(file.substr(384 + 71, 25), longSubject.substr(0, 25));
    EXPECT_EQ(read("MYBBS.HDR"), "[80]\r\nUtf8=false\r\nTo=ALL\r\nSubject=Hello\r\n"
                                 "[180]\r\nUtf8=false\r\nTo=BARTHOLOMEW MAXIMILIAN FEATHERSTONE\r\nSubject=" +
                                     longSubject + "\r\n[300]\r\nUtf8=false\r\nTo=ALL\r\nSubject=Hello\r\n");
}

TEST_F(ReplyRecordTest, ReplyWhoseWholeFieldsCannotBeKeptIsNotStoredCut) {
    Composition reply = composition(COMPOSE_NEW, 0);
    reply.subject = std::string(40, 's');
    write(MESSAGE_TEXT_FILE, "first\r\n");
    ASSERT_EQ(store(reply), STORE_OK);
    std::string replies = read("MYBBS.MSG");
    // Earlier sections make the headings file the larger one: a file size
    // limit between the two lets the reply file take its record and stops
    // the headings file, as a disk that fills up in between would.
    std::string headings = read("MYBBS.HDR") + std::string(2000, ';') + "\r\n";
    write("MYBBS.HDR", headings);
    write(MESSAGE_TEXT_FILE, "second\r\n");
    StoreResult blocksResult;
    ASSERT_EQ(appendTagline(config().tagline), STORE_OK);
    Composition next = composition(COMPOSE_NEW, 0);
    int blocks = makeTextBlocks(blocksResult, next);
    ASSERT_GT(blocks, 0);
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = headings.size() - 100;
    setrlimit(RLIMIT_FSIZE, &limit);
    StoreResult result = storeReply(reply, blocks);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(result, STORE_REPLY_UNWRITABLE);
    EXPECT_EQ(read("MYBBS.MSG"), replies);
    EXPECT_EQ(read("MYBBS.HDR"), headings);

    // A headings file that is no file refuses the reply before anything is written.
    std::remove("MYBBS.HDR");
    ASSERT_EQ(mkdir("MYBBS.HDR", 0755), 0);
    EXPECT_EQ(store(composition(COMPOSE_NEW, 0)), STORE_REPLY_UNWRITABLE);
    EXPECT_EQ(read("MYBBS.MSG"), replies);
}

TEST_F(ReplyRecordTest, ReplyFileThatCannotBeOpenedIsReported) {
    // A directory of that name makes opening the reply file fail, whatever rights the user has. It
    // is removed below so that later refusals are due to the board id alone.
    ASSERT_EQ(mkdir("MYBBS.MSG", 0755), 0);
    write(MESSAGE_TEXT_FILE, "text\r\n");
    EXPECT_EQ(store(composition(COMPOSE_NEW, 0)), STORE_REPLY_UNWRITABLE);
    rmdir("MYBBS.MSG");
    // A board id that would lead out of the work directory is refused.
    std::strcpy(packetInfo().bbsId, "../X");
    // MESSAGE.XXX has to survive a refused store, or this call would report STORE_TEXT_UNREADABLE
    // instead.
    EXPECT_EQ(store(composition(COMPOSE_NEW, 0)), STORE_REPLY_UNWRITABLE);
    EXPECT_FALSE(workFileExists("../X.MSG"));
    // Without a usable board id no reply packet could ever be made of the file.
    for (const char* id : {"", "MY BBS", ".."}) {
        std::strcpy(packetInfo().bbsId, id);
        EXPECT_EQ(store(composition(COMPOSE_NEW, 0)), STORE_REPLY_UNWRITABLE) << id;
        EXPECT_FALSE(workFileExists((std::string(id) + ".MSG").c_str())) << id;
    }
}

TEST_F(ReplyRecordTest, MissingTextIsReported) {
    EXPECT_EQ(appendTagline(config().tagline), STORE_TEXT_UNREADABLE);
    StoreResult result;
    Composition none = composition(COMPOSE_NEW, 0);
    EXPECT_EQ(makeTextBlocks(result, none), -1);
    EXPECT_EQ(result, STORE_TEXT_UNREADABLE);
}

TEST_F(ReplyRecordTest, MarkRepliedInMemoryFileAndGoToLine) {
    // MESSAGES.DAT: the opening block, then two messages of one header block each.
    std::string messages(128, ' ');
    for (int i = 0; i < 2; ++i) {
        QwkHeader header = answeredHeader("1      ", ' ');
        messages.append(reinterpret_cast<const char*>(&header), sizeof header);
    }
    write("MESSAGES.DAT", messages);
    MessageIndex& index = messageIndex();
    index.entries = {{2, ' ', 0, 0}, {3, ' ', 0, 0}};

    EXPECT_TRUE(markReplied({0, 0}, false));
    EXPECT_EQ(index.entries[0].replyMark, '^');
    EXPECT_EQ(read("MESSAGES.DAT")[2 * 128 - 2], '^');
    EXPECT_EQ(gotoLine(packetSession(), 0)[64], 'r');
    EXPECT_EQ(gotoLine(packetSession(), 0)[65], ' ');

    EXPECT_TRUE(markReplied({1, 0}, true));
    EXPECT_EQ(read("MESSAGES.DAT")[3 * 128 - 2], '~');
    EXPECT_EQ(gotoLine(packetSession(), 1)[64], 'r');
    EXPECT_EQ(gotoLine(packetSession(), 1)[65], 'd');
}
