// The stored replies read back, edited and deleted: each rewrite gives the
// reply file and its headings file byte for byte as storing the replies
// left from scratch would, and a full disk or a killed program leaves the
// old files or the new ones.
#include "composer/stored_replies.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "compose_fixture.h"
#include "composer/work_file.h"
#include "qwk/screens/session_access.h"
#include "services/files.h"
#include "support/file_size_limit.h"

using namespace brindlex;

namespace {

using namespace compose_test;

const std::string LONG_SUBJECT = "A subject far longer than the twenty-five characters of a header";

struct Reply {
    std::string to, subject, text;
};

const std::vector<Reply> THREE = {
    {"ALL", "First", "One line.\r\n"},
    {"SAM SYSOP", LONG_SUBJECT, "Two\r\nlines.\r\n"},
    {"JANE ROE", "Third", "Three\r\nshort\r\nlines.\r\n"},
};

struct StoredRepliesTest : ComposeTest {
    // Stores each reply as the composer does, tag line included.
    void storeAll(const std::vector<Reply>& replies) {
        for (const Reply& reply : replies) {
            write(MESSAGE_TEXT_FILE, reply.text);
            ASSERT_EQ(appendTagline(config().tagline), STORE_OK);
            StoreResult result;
            Composition c = composition(COMPOSE_NEW, 0);
            c.to = reply.to;
            c.subject = reply.subject;
            int blocks = makeTextBlocks(result, c);
            ASSERT_GT(blocks, 0);
            ASSERT_EQ(storeReply(c, blocks), STORE_OK);
        }
    }

    struct Files {
        std::string replies, headings;
        bool operator==(const Files&) const = default;
    };
    static Files files() {
        return {read("MYBBS.MSG"), workFileExists("MYBBS.HDR") ? read("MYBBS.HDR") : "(none)"};
    }
    // The files storing these replies from scratch gives; the files that
    // were there come back afterwards.
    Files fromScratch(const std::vector<Reply>& replies) {
        Files before = files();
        std::remove("MYBBS.MSG");
        std::remove("MYBBS.HDR");
        storeAll(replies);
        Files scratch = files();
        write("MYBBS.MSG", before.replies);
        std::remove("MYBBS.HDR");
        if (before.headings != "(none)") write("MYBBS.HDR", before.headings);
        return scratch;
    }

    static StoredReplies stored() {
        StoredReplies replies;
        EXPECT_EQ(readStoredReplies(replies), REPLIES_READ);
        return replies;
    }
};

TEST_F(StoredRepliesTest, ReadsEachReplyWithItsWholeFields) {
    storeAll(THREE);
    StoredReplies replies = stored();
    ASSERT_EQ(replies.file.replies.size(), 3u);
    EXPECT_EQ(replies.headings[1].subject, LONG_SUBJECT);
    EXPECT_EQ(replies.headings[2].to, "JANE ROE");
    EXPECT_EQ(replyTextLines(replies.file.replies[2], false),
              (std::vector<std::string>{"Three", "short", "lines.", "", " * Brindlex #1.6 * Tagged"}));
}

TEST_F(StoredRepliesTest, NoReplies) {
    StoredReplies replies;
    EXPECT_EQ(readStoredReplies(replies), REPLIES_NONE);
    write("MYBBS.MSG", field("MYBBS", 128));  // what deleting the last one leaves
    EXPECT_EQ(readStoredReplies(replies), REPLIES_NONE);
}

TEST_F(StoredRepliesTest, DeletingGivesTheFilesOfTheRepliesLeft) {
    for (size_t deleted = 0; deleted < THREE.size(); ++deleted) {
        std::remove("MYBBS.MSG");
        std::remove("MYBBS.HDR");
        storeAll(THREE);
        std::vector<Reply> left = THREE;
        left.erase(left.begin() + static_cast<long>(deleted));
        Files expected = fromScratch(left);
        StoredReplies replies = stored();
        ASSERT_TRUE(deleteStoredReply(replies, deleted)) << deleted;
        EXPECT_EQ(files(), expected) << "deleted " << deleted;
        EXPECT_EQ(replies.file.replies.size(), 2u);
        // Without the long subject no reply needs the headings file.
        EXPECT_EQ(workFileExists("MYBBS.HDR"), deleted != 1) << deleted;
    }
}

TEST_F(StoredRepliesTest, DeletingTheLastReplyLeavesTheBoardIdBlock) {
    storeAll({THREE[1]});
    StoredReplies replies = stored();
    ASSERT_TRUE(deleteStoredReply(replies, 0));
    EXPECT_EQ(read("MYBBS.MSG"), field("MYBBS", 128));
    EXPECT_FALSE(workFileExists("MYBBS.HDR"));
}

// A file cut short (or with a block count that lies) keeps what follows
// its last whole reply through every rewrite.
TEST_F(StoredRepliesTest, BytesAfterTheLastWholeReplyAreKept) {
    storeAll(THREE);
    std::string cut = read("MYBBS.MSG");
    cut.resize(cut.size() - 100);
    write("MYBBS.MSG", cut);
    StoredReplies replies = stored();
    ASSERT_EQ(replies.file.replies.size(), 2u);
    const std::string rest = replies.file.rest;
    ASSERT_FALSE(rest.empty());
    ASSERT_TRUE(deleteStoredReply(replies, 0));
    std::string now = read("MYBBS.MSG");
    EXPECT_EQ(now.substr(now.size() - rest.size()), rest);
    EXPECT_EQ(stored().headings[0].subject, LONG_SUBJECT);
}

TEST_F(StoredRepliesTest, EditingGivesTheFilesOfTheEditedReplies) {
    storeAll(THREE);
    std::vector<Reply> edited = THREE;
    // Longer by a block, so that the sections after it move.
    edited[0].text = std::string(200, 'x') + "\r\n";
    Files expected = fromScratch(edited);
    StoredReplies replies = stored();
    ASSERT_TRUE(replaceStoredText(replies, 0, std::string(200, 'x') + "\n\n * Brindlex #1.6 * Tagged\n"));
    EXPECT_EQ(files(), expected);
    EXPECT_EQ(stored().headings[1].subject, LONG_SUBJECT);
}

// To a board that reads UTF-8 replies, an edit that types characters code
// page 437 lacks sends the reply in UTF-8, and one that takes them out
// sends it in code page 437 again, each as storing it so would have.
TEST_F(StoredRepliesTest, EditingBringsTheUtf8MarkingUpToDate) {
    write("HEADERS.DAT", "[80]\r\nTo: ALL\r\n");  // the board's own, in the packet
    storeAll(THREE);
    const Files cp437 = files();
    std::vector<Reply> edited = THREE;
    edited[0].text = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n";
    const Files expected = fromScratch(edited);
    StoredReplies replies = stored();
    ASSERT_TRUE(replaceStoredText(replies, 0, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n\n * Brindlex #1.6 * Tagged\n", true));
    EXPECT_EQ(files(), expected);
    EXPECT_TRUE(stored().headings[0].utf8);
    ASSERT_TRUE(replaceStoredText(replies, 0, "One line.\n\n * Brindlex #1.6 * Tagged\n", false));
    EXPECT_EQ(files(), cp437);
    EXPECT_FALSE(stored().headings[0].utf8);
}

TEST_F(StoredRepliesTest, AFullDiskLeavesTheFilesAsTheyWere) {
    storeAll(THREE);
    Files before = files();
    StoredReplies replies = stored();
    {
        FileSizeLimit full(256);  // less than either new file
        EXPECT_FALSE(deleteStoredReply(replies, 0));
        EXPECT_FALSE(replaceStoredText(replies, 2, std::string(5000, 'y')));
    }
    EXPECT_EQ(files(), before);
    EXPECT_EQ(replies.file.replies.size(), 3u);  // the records in memory too
    for (const std::string& name : entryNames(workDir)) EXPECT_EQ(name.find(".MSG."), std::string::npos) << name;
}

// Killed at any moment while rewriting: the reply file is the old one or
// the new one, and what is read back is all one or all the other.
TEST_F(StoredRepliesTest, AKilledRewriteLeavesTheOldFilesOrTheNew) {
    storeAll(THREE);
    const Files old = files();
    StoredReplies replies = stored();
    ASSERT_TRUE(deleteStoredReply(replies, 0));
    const Files removed = files();
    for (int round = 0; round < 40; ++round) {
        write("MYBBS.MSG", old.replies);
        write("MYBBS.HDR", old.headings);
        std::remove("MYBBS.MSG.NEW");
        std::remove("MYBBS.HDR.NEW");
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StoredReplies mine;
            readStoredReplies(mine);
            deleteStoredReply(mine, 0);
            _exit(0);
        }
        usleep(static_cast<useconds_t>(round * 50));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        std::string now = read("MYBBS.MSG");
        ASSERT_TRUE(now == old.replies || now == removed.replies) << round;
        StoredReplies back = stored();
        EXPECT_EQ(back.headings.size(), now == old.replies ? 3u : 2u);
        EXPECT_EQ(back.headings[now == old.replies ? 1 : 0].subject, LONG_SUBJECT) << round;
        EXPECT_FALSE(workFileExists("MYBBS.MSG.NEW") || workFileExists("MYBBS.HDR.NEW")) << round;
    }
}

TEST_F(StoredRepliesTest, CarbonCopiesAndDoorRequestsAreMarked) {
    std::strcpy(packetInfo().controlName, "LAKOTA");
    storeAll({{"ALL", "Hello", "Same text\r\n"}});
    // A carbon copy starts on the text just stored, tag line included.
    Composition copy = composition(COMPOSE_CARBON_COPY, 0);
    copy.to = "JANE ROE";
    StoreResult result;
    int blocks = makeTextBlocks(result, copy);
    ASSERT_EQ(storeReply(copy, blocks), STORE_OK);
    write(MESSAGE_TEXT_FILE, "\n\r");
    ASSERT_EQ(appendTagline(""), STORE_OK);
    Composition request = composition(COMPOSE_ADD, 0);
    request.to = "LAKOTA";
    request.subject = "ADD";
    request.netStatus = NET_LOCAL_ECHO;
    blocks = makeTextBlocks(result, request);
    ASSERT_EQ(storeReply(request, blocks), STORE_OK);
    StoredReplies replies = stored();
    ASSERT_EQ(replies.file.replies.size(), 3u);
    EXPECT_EQ(storedKind(replies, 0), STORED_MESSAGE);
    EXPECT_EQ(storedKind(replies, 1), STORED_CARBON_COPY);
    EXPECT_EQ(storedKind(replies, 2), STORED_REQUEST);
}

}  // namespace
