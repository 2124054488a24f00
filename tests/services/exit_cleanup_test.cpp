#include "services/exit_cleanup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "fixture/fixture.h"
#include "services/program_run.h"

using namespace brindlex;

namespace {

bool exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// What a hang-up while packing leaves: the archiver at work in the private
// directory, its stage and its files. The clean-up ends the one and removes
// the other; a symbolic link in it is removed, never followed.
TEST(ExitCleanup, KillsTheArchiverAndRemovesThePrivateDirectory) {
    std::string outside = fixture::makeTempDir("brx-outside");
    std::string dir = fixture::makeTempDir("brx-reply");
    ASSERT_EQ(mkdir((dir + "/stage").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir + "/stage/deeper").c_str(), 0700), 0);
    for (const char* name : {"/stage/FIXTURE.MSG", "/stage/HEADERS.DAT", "/stage/deeper/x", "/zi123456"})
        ASSERT_TRUE(fixture::writeFile(dir + name, "bytes"));
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(fixture::writeFile(dir + "/stage/f" + std::to_string(i), "x"));
    ASSERT_TRUE(fixture::writeFile(outside + "/kept", "mine"));
    ASSERT_EQ(symlink(outside.c_str(), (dir + "/link").c_str()), 0);
    RunningProgram archiver = startProgram({"sleep", "30"});
    ASSERT_GT(archiver.pid, 0);

    setExitCleanupDir(dir);
    setExitCleanupProgram(archiver.pid);
    runExitCleanup();
    EXPECT_FALSE(exists(dir));
    EXPECT_FALSE(exists("/proc/" + std::to_string(archiver.pid))) << "killed and reaped";
    EXPECT_EQ(fixture::readFile(outside + "/kept"), "mine");

    // Once the step is done nothing is removed.
    std::string done = fixture::makeTempDir("brx-done");
    setExitCleanupDir(done);
    setExitCleanupDir("");
    setExitCleanupProgram(-1);
    runExitCleanup();
    EXPECT_TRUE(exists(done));
    fixture::removeAll(done);
    fixture::removeAll(outside);
}

}  // namespace
