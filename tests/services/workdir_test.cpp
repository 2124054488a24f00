/*
 * Exercises the directory and member-name helpers on real files under temporary roots. The two
 * clean-up tests plant symbolic links to a directory outside the one being cleaned and read a file
 * there afterwards, so following a link would show as lost or changed data. Lookup by name and the
 * name rules are checked apart from them, the latter without touching the disk.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "fixture/fixture.h"
#include "services/files.h"

using namespace brindlex;

namespace {

namespace fs = std::filesystem;

TEST(WorkDir, KeepsOnlyPlainRegularFilesAndFollowsNothing) {
    std::string root = fixture::makeTempDir("brx-workdir");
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
    // A link below a real subdirectory: removing nested recursively must unlink this one too, or
    // the deletion would run on into outside and take keep/file with it.
    fs::create_directory_symlink(outside, dir + "/nested/up");
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    // Starts with execute and group bits set, so the 0600 found below can only come from
    // keepOnlyPlainFiles resetting the mode.
    chmod((dir + "/CONTROL.DAT").c_str(), 0755);

    std::vector<std::string> kept = keepOnlyPlainFiles(dir);
    // Directory order is unspecified, so both lists are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"CONTROL.DAT", "sub dir.txt"}));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, kept);
    EXPECT_EQ(fixture::readFile(outside + "/keep/file"), "outside");
    struct stat info;
    ASSERT_EQ(stat((dir + "/CONTROL.DAT").c_str(), &info), 0);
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
    // The target exists, so an empty memberPath for DOOR.ID is due to the link itself and not to a
    // dangling one.
    fs::create_symlink(dir + "/control.dat", dir + "/DOOR.ID");
    EXPECT_EQ(findMember(dir, "CONTROL.DAT"), "control.dat");
    EXPECT_EQ(findMember(dir, "007.ndx"), "007.NDX");
    EXPECT_EQ(findMember(dir, "MESSAGES.DAT"), "");
    EXPECT_EQ(memberPath(dir, "Control.Dat"), dir + "/control.dat");
    EXPECT_EQ(memberPath(dir, "DOOR.ID"), "");  // a link counts as missing
    fixture::removeAll(dir);
}

// Only old private directories of the given prefix go; what merely looks
// like one, and what lies behind a link, stays.
TEST(WorkDir, RemovesPrivateDirectoriesACrashedRunLeft) {
    std::string root = fixture::makeTempDir("brx-workdir");
    std::string outside = root + "/outside";
    fs::create_directories(outside);
    fixture::writeFile(outside + "/mail", "keep");
    auto age = [](const std::string& path, int seconds) {
        struct timespec times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
        // AT_SYMLINK_NOFOLLOW dates the link itself; without it the LINK entry would stay fresh
        // and be kept for its age, not for being a link.
        utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
    };
    // Each entry that stays differs from the removed one in one respect: too fresh, a
    // seven-character ending (toolong) where a1B2c3 has six, another prefix, or not a directory.
    struct Entry {
        const char* name;
        enum { DIRECTORY, PLAIN_FILE, LINK } kind;
        int secondsOld;
        bool removed;
    } entries[] = {
        {".brx-unpack-a1B2c3", Entry::DIRECTORY, STALE_PRIVATE_DIR_SECONDS + 60, true},
        {".brx-unpack-fresh1", Entry::DIRECTORY, 30, false},
        {".brx-unpack-toolong", Entry::DIRECTORY, STALE_PRIVATE_DIR_SECONDS + 60, false},
        {".brx-update-a1B2c3", Entry::DIRECTORY, STALE_PRIVATE_DIR_SECONDS + 60, false},
        {".brx-unpack-file01", Entry::PLAIN_FILE, STALE_PRIVATE_DIR_SECONDS + 60, false},
        {".brx-unpack-link01", Entry::LINK, STALE_PRIVATE_DIR_SECONDS + 60, false},
    };
    for (const Entry& entry : entries) {
        std::string path = root + "/" + entry.name;
        if (entry.kind == Entry::DIRECTORY) {
            fs::create_directory(path);
            fixture::writeFile(path + "/MESSAGES.DAT", "copy");
            fs::create_directory_symlink(outside, path + "/up");
        }
        if (entry.kind == Entry::PLAIN_FILE) fixture::writeFile(path, "a file of the user's");
        if (entry.kind == Entry::LINK) fs::create_directory_symlink(outside, path);
        // Ageing comes last, because creating MESSAGES.DAT and the link inside a directory sets
        // its modification time to now and would make it look fresh.
        age(path, entry.secondsOld);
    }
    removeStalePrivateDirs(root, ".brx-unpack-");
    // symlink_status examines the entry itself, so the link counts as present whatever its target.
    for (const Entry& entry : entries)
        EXPECT_EQ(fs::exists(fs::symlink_status(root + "/" + entry.name)), !entry.removed) << entry.name;
    EXPECT_EQ(fixture::readFile(outside + "/mail"), "keep");
    fixture::removeAll(root);
}

TEST(WorkDir, NameChecks) {
    for (const char* name : {"CONTROL.DAT", "a b", "x..y"}) EXPECT_TRUE(isPlainFileName(name)) << name;
    // Both kinds of slash are refused, as are control characters such as the tab; dots are refused
    // only as the whole name, since x..y passes above.
    for (const char* name : {"", ".", "..", "a/b", "..\\x", "tab\there"}) EXPECT_FALSE(isPlainFileName(name)) << name;
    EXPECT_TRUE(isSimpleMemberName("messages.dat"));
    // Stricter than isPlainFileName: "a b" passes there and fails here, along with wildcards and a
    // leading dash or exclamation mark.
    for (const char* name : {"*.DAT", "-x", "a b", "[a].dat", "!list"}) EXPECT_FALSE(isSimpleMemberName(name)) << name;
    // A trailing slash does not count as a level: /a/b/work/ gives /a/b, not /a/b/work. A bare
    // name has the current directory as parent.
    EXPECT_EQ(parentDir("/a/b/work/"), "/a/b");
    EXPECT_EQ(parentDir("/work"), "/");
    EXPECT_EQ(parentDir("work"), ".");
}

}  // namespace
