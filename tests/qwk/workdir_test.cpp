/*
 * Tests the care of the work directory on real files in a temporary one. Cleaning leaves regular
 * files with plain names and removes links, a fifo and whole subtrees without reaching what the
 * links point to. The lookup of members ignores case and passes over links, and the name checks
 * need no files at all.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "fixture/fixture.h"
#include "qwk/workdir.h"

namespace {

namespace fs = std::filesystem;

TEST(WorkDir, KeepsOnlyPlainRegularFilesAndFollowsNothing) {
    std::string root = fixture::makeTempDir("brx-workdir");
    // The links below lead to outside, a sibling of the directory being cleaned; its file shows
    // whether one of them was followed.
    std::string dir = root + "/work", outside = root + "/outside";
    fs::create_directories(dir);
    fs::create_directories(outside + "/keep");
    fixture::writeFile(outside + "/keep/file", "outside");
    fixture::writeFile(dir + "/CONTROL.DAT", "control");
    fixture::writeFile(dir + "/sub dir.txt", "spaces are fine");
    fs::create_symlink(outside + "/keep/file", dir + "/LINK.DAT");
    fs::create_directory_symlink(outside + "/keep", dir + "/dirlink");
    fs::create_directories(dir + "/nested/deeper");
    fixture::writeFile(dir + "/nested/deeper/x", "x");
    fs::create_directory_symlink(outside, dir + "/nested/up");
    // Opening a fifo to read waits for a writer, so code that opened it to look would hang here.
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    chmod((dir + "/CONTROL.DAT").c_str(), 0755);

    std::vector<std::string> kept = keepOnlyPlainFiles(dir);
    // Directory order is not fixed, so both lists are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"CONTROL.DAT", "sub dir.txt"}));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, kept);
    EXPECT_EQ(fixture::readFile(outside + "/keep/file"), "outside");
    struct stat info;
    ASSERT_EQ(stat((dir + "/CONTROL.DAT").c_str(), &info), 0);
    // The 0755 set above must come back as 0600; the mask drops the file type bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_TRUE(removeTree(dir));
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_TRUE(removeTree(dir));  // already gone
    fixture::removeAll(root);
}

TEST(WorkDir, FindsMembersWithoutRegardToCase) {
    std::string dir = fixture::makeTempDir("brx-workdir");
    fixture::writeFile(dir + "/control.dat", "c");
    fixture::writeFile(dir + "/007.NDX", "n");
    // The link points at a plain file that exists, so only its being a link can make it missing.
    fs::create_symlink(dir + "/control.dat", dir + "/DOOR.ID");
    EXPECT_EQ(findMember(dir, "CONTROL.DAT"), "control.dat");
    EXPECT_EQ(findMember(dir, "007.ndx"), "007.NDX");
    EXPECT_EQ(findMember(dir, "MESSAGES.DAT"), "");
    EXPECT_EQ(memberPath(dir, "Control.Dat"), dir + "/control.dat");
    EXPECT_EQ(memberPath(dir, "DOOR.ID"), "");  // a link counts as missing
    fixture::removeAll(dir);
}

TEST(WorkDir, NameChecks) {
    for (const char* name : {"CONTROL.DAT", "a b", "x..y"}) EXPECT_TRUE(isPlainFileName(name)) << name;
    for (const char* name : {"", ".", "..", "a/b", "..\\x", "tab\there"}) EXPECT_FALSE(isPlainFileName(name)) << name;
    EXPECT_TRUE(isSimpleMemberName("messages.dat"));
    // "a b" passes isPlainFileName above and fails here: this check is stricter about blanks.
    for (const char* name : {"*.DAT", "-x", "a b", "[a].dat", "!list"}) EXPECT_FALSE(isSimpleMemberName(name)) << name;
    EXPECT_EQ(parentDir("/a/b/work/"), "/a/b");
    EXPECT_EQ(parentDir("/work"), "/");
    EXPECT_EQ(parentDir("work"), ".");
}

}  // namespace
