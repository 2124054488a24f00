#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "fixture/fixture.h"
#include "qwk/member_file.h"
#include "qwk/session.h"
#include "services/cp437.h"
#include "support/file_size_limit.h"

using namespace brindlex;

namespace {

struct RecodeTest : testing::Test {
    std::string dir = fixture::makeTempDir("brx-recode");
    std::string path = dir + "/MESSAGES.TXT";
    void TearDown() override { fixture::removeAll(dir); }
};

// Code page 437 text with lines of every length, one of them longer than
// the pieces the file is recoded in, so that characters fall across them.
std::string largeDosText() {
    std::string text;
    for (int line = 0; text.size() < 3'000'000; ++line) {
        for (int k = 0; k < line % 97; ++k) text += static_cast<char>(k % 3 == 0 ? 0xC4 : 'a' + k % 26);
        text += "\r\n";
        if (line == 500) text += std::string(2'500'000, static_cast<char>(0xB1)) + "\r\n";
    }
    return text;
}

TEST_F(RecodeTest, LargeFilesGoToUtf8AndBackPieceByPiece) {
    std::string original = largeDosText();
    ASSERT_TRUE(fixture::writeFile(path, original));
    ASSERT_TRUE(recodeOwnFile(path.c_str(), cp437ToUtf8));
    EXPECT_EQ(fixture::readFile(path), cp437ToUtf8(original));
    ASSERT_TRUE(recodeOwnFile(path.c_str(), utf8ToCp437));
    EXPECT_EQ(fixture::readFile(path), original);
    EXPECT_NE(access((path + ".NEW").c_str(), F_OK), 0);
}

TEST_F(RecodeTest, AnUnchangedFileIsLeftAloneAndAMissingOneFails) {
    ASSERT_TRUE(fixture::writeFile(path, "plain ASCII\r\n"));
    struct stat before, after;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    EXPECT_TRUE(recodeOwnFile(path.c_str(), cp437ToUtf8));
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_NE(access((path + ".NEW").c_str(), F_OK), 0);
    EXPECT_FALSE(recodeOwnFile((dir + "/NONE.TXT").c_str(), cp437ToUtf8));
}

// A disk too full for the temporary copy (here a limit on the size of the
// files this process writes): a text that needs no change is still right,
// one that does fails and stays as it was.
TEST_F(RecodeTest, AFullDiskFailsOnlyATextThatMustChange) {
    const std::string ascii(200'000, 'a'), dos = std::string(200'000, static_cast<char>(0xC4)) + "\r\n";
    ASSERT_TRUE(fixture::writeFile(path, ascii));
    std::string changing = dir + "/CHANGING.TXT";
    ASSERT_TRUE(fixture::writeFile(changing, dos));
    FileSizeLimit full(4096);
    ASSERT_TRUE(full.set);
    bool unchangedRecoded = recodeOwnFile(path.c_str(), cp437ToUtf8);
    bool changingRecoded = recodeOwnFile(changing.c_str(), cp437ToUtf8);
    full.lift();
    EXPECT_TRUE(unchangedRecoded);
    EXPECT_FALSE(changingRecoded);
    EXPECT_EQ(fixture::readFile(path), ascii);
    EXPECT_EQ(fixture::readFile(changing), dos);
    EXPECT_NE(access((path + ".NEW").c_str(), F_OK), 0);
    EXPECT_NE(access((changing + ".NEW").c_str(), F_OK), 0);
}

// A member is opened by its whole path, its name matched without regard
// to case; a bare name opens nothing, even from the directory that holds it.
TEST_F(RecodeTest, MembersOpenByTheirWholePathOnly) {
    ASSERT_TRUE(fixture::writeFile(path, "text"));
    FILE* found = openMember(dir + "/messages.txt", "rb");
    ASSERT_NE(found, nullptr);
    std::fclose(found);
    char here[PATH_MAX];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_EQ(openMember("MESSAGES.TXT", "rb"), nullptr);
    EXPECT_EQ(openOwnDescriptor("MESSAGES.TXT", "rb", nullptr), -1);
    EXPECT_FALSE(recodeOwnFile("MESSAGES.TXT", cp437ToUtf8));
    ASSERT_EQ(chdir(here), 0);
    EXPECT_EQ(fixture::readFile(path), "text");
}

}  // namespace

// The reader's reads ahead give the file's bytes whichever way the reads
// go, short at its end, and the bytes of a write made since.
TEST_F(RecodeTest, ReadsAheadGiveTheFilesBytesAndItsLatestWrites) {
    std::string bytes(300'000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    ASSERT_TRUE(fixture::writeFile(dir + "/MESSAGES.DAT", bytes));
    Session session;
    session.workDir = dir;
    auto expectBytes = [&](uint64_t offset, size_t size) {
        std::string got(size, '\0');
        size_t count = readMessagesAhead(session, offset, got.data(), size);
        const size_t left = offset < bytes.size() ? bytes.size() - static_cast<size_t>(offset) : 0;
        ASSERT_EQ(count, std::min(size, left)) << "at " << offset;
        if (count > 0) {
            EXPECT_EQ(got.substr(0, count), bytes.substr(static_cast<size_t>(offset), count)) << "at " << offset;
        }
    };
    for (uint64_t at = 0; at < 200'000; at += 3'000) expectBytes(at, 2'900);
    for (uint64_t at = 200'000; at >= 3'000; at -= 3'000) expectBytes(at, 128);
    expectBytes(150'000, 60'000);  // more than a stretch read ahead holds
    expectBytes(bytes.size() - 100, 2'000);
    expectBytes(bytes.size() + 10, 10);

    expectBytes(90'000, 128);
    const std::string marks = "XYZ";
    ASSERT_TRUE(writeMessagesAt(session, 90'050, marks.data(), marks.size()));
    bytes.replace(90'050, marks.size(), marks);
    expectBytes(90'000, 2'900);
    releaseMessagesFile(session.model.files);
}
