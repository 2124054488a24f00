#include "services/program_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixture/fixture.h"

using namespace brindlex;

namespace {

namespace fs = std::filesystem;

pid_t readPid(const std::string& path) {
    std::ifstream in(path);
    pid_t pid = 0;
    in >> pid;
    return pid;
}

// Whether the process has ended (or is only left to be reaped) within five
// seconds: a kill lands at once, a process left running sleeps far longer.
bool endsSoon(pid_t pid) {
    if (pid <= 0) return false;
    for (int look = 0; look < 500; ++look) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string number, name, state;
        if (!(stat >> number >> name >> state) || state == "Z") return true;
        usleep(10000);
    }
    return false;
}

struct ProgramRunTest : ::testing::Test {
    std::string root;
    void SetUp() override { root = fixture::makeTempDir("brx-program-run"); }
    void TearDown() override { fixture::removeAll(root); }
};

TEST_F(ProgramRunTest, CapturesOutputAndKillsOnTimeout) {
    ProgramRun run = runProgram({"sh", "-c", "echo out; echo err >&2; read line; echo \"[$line]\"; exit 3"});
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_NE(run.output.find("out"), std::string::npos);
    EXPECT_NE(run.output.find("err"), std::string::npos);
    EXPECT_NE(run.output.find("[]"), std::string::npos);  // stdin is /dev/null

    setenv("UNZIPOPT", "-LL", 1);
    setenv("ARJ_SW", "-m0", 1);
    ProgramRun env = runProgram({"sh", "-c", "echo \"${UNZIPOPT-unset}${ARJ_SW-unset}$HOME\""});
    unsetenv("UNZIPOPT");
    unsetenv("ARJ_SW");
    EXPECT_EQ(env.output, "unsetunset" + std::string(getenv("HOME") ? getenv("HOME") : "") + "\n");

    // The child's own children die with it: the whole group is killed.
    std::string grandchild = root + "/grandchild";
    ProgramRun slow =
        runProgram({"sh", "-c", "sh -c 'echo $$ >" + grandchild + "; exec sleep 30' & sleep 30"}, "", 1);
    EXPECT_TRUE(slow.timedOut);
    EXPECT_TRUE(endsSoon(readPid(grandchild))) << "the child's own child outlived the time limit";

    EXPECT_FALSE(runProgram({"no-such-archiver-here"}).started);
    EXPECT_EQ(runProgram({"pwd"}, root).output, root + "\n");
}

// The end of the program ends the wait, even while something it started
// still holds its output open: here until the run has returned, so a wait
// for the end of the output would last until the time limit.
TEST_F(ProgramRunTest, ReturnsWhenTheProgramEnds) {
    std::string hold = root + "/hold";
    ASSERT_TRUE(fixture::writeFile(hold, ""));
    ProgramRun run =
        runProgram({"sh", "-c", "(while [ -e " + hold + " ]; do sleep 0.05; done) & echo started"}, "", 10);
    fs::remove(hold);
    EXPECT_FALSE(run.timedOut) << "the wait went on for the program's child";
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "started\n");
}

}  // namespace
