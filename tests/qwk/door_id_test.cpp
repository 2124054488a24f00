/*
 * Checks how DOOR.ID is read from the work directory: whether a line names the LAKOTA door, which
 * control types are listed and what the last control name is. The fixture makes a fresh directory
 * current, registers it as the work directory and plants an old control name in the shared packet
 * info. The tests then write a DOOR.ID there and call detectLakotaDoor and readControlInfo, the
 * second of which also fills that shared record.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "fixture/fixture.h"
#include "qwk/door_id.h"
#include "qwk/packet.h"
#include "qwk/screens/session_access.h"
#include "support/work_dir.h"

using namespace brindlex;

namespace {

struct DoorTest : ::testing::Test {
    std::string dir, savedCwd;
    void SetUp() override {
        char cwd[PATH_MAX];
        savedCwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
        dir = fixture::makeTempDir("brx-door");
        ASSERT_EQ(chdir(dir.c_str()), 0);
        useAsWorkDirectory(dir);
        // Plays a leftover of an earlier packet: readControlInfo must clear it even when there is
        // no DOOR.ID.
        std::snprintf(packetInfo().controlName, sizeof packetInfo().controlName, "%s", "STALE");
    }
    void TearDown() override {
        if (chdir(savedCwd.c_str()) != 0) perror("chdir");
        fixture::removeAll(dir);
    }
};

struct DoorCase {
    std::string text;
    int lakota;
    // A bit set: DROP gives 1, ADD gives 2, both together 3.
    int types;
    const char* controlName;
};

TEST_F(DoorTest, ReadsDoorCountsTypesAndTheLastControlName) {
    const DoorCase cases[] = {
        {"DOOR=LAKOTA\r\nCONTROLTYPE=ADD\r\nCONTROLNAME=LAKOTA   \r\n", 1, 2, "LAKOTA"},
        {"DOOR=LAKOTA 1.0\r\nCONTROLTYPE=DROP\r\n", 1, 1, ""},
        {"CONTROLTYPE=ADD\r\nCONTROLTYPE=DROP\r\nCONTROLNAME=FIRST\r\nCONTROLNAME=SECOND\t\r\n", 0, 3, "SECOND"},
        // Keys are compared exactly and only at the start of a line.
        {"door=lakota\r\n DOOR=LAKOTA\r\ncontroltype=add\r\nX CONTROLNAME=NOPE\r\n", 0, 0, ""},
        // Ctrl-Z ends the file.
        {"DOOR=LAKOTA\r\n\x1A" "DOOR=LAKOTA\r\nCONTROLTYPE=ADD\r\n", 1, 0, ""},
        {"CONTROLNAME=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\r\n", 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWX"},
        // A line longer than 79 characters is read as pieces: the second
        // piece starts a line of its own.
        {std::string(79, 'x') + "DOOR=LAKOTA\r\n", 1, 0, ""},
    };
    for (const DoorCase& each : cases) {
        SCOPED_TRACE(each.text);
        // The rows share one packetInfo, so the empty name expected in the second also shows that
        // LAKOTA from the first was cleared.
        ASSERT_TRUE(fixture::writeFile(dir + "/DOOR.ID", each.text));
        EXPECT_EQ(detectLakotaDoor(workDirectory()), each.lakota);
        EXPECT_EQ(readControlInfo(workDirectory(), packetInfo()), each.types);
        EXPECT_STREQ(packetInfo().controlName, each.controlName);
    }
}

TEST_F(DoorTest, MissingDoorIdGivesZerosAndNoControlName) {
    EXPECT_EQ(detectLakotaDoor(workDirectory()), 0);
    EXPECT_EQ(readControlInfo(workDirectory(), packetInfo()), 0);
    EXPECT_STREQ(packetInfo().controlName, "");
}

TEST_F(DoorTest, FindsTheFileInAnyCaseButNeverThroughALink) {
    ASSERT_TRUE(fixture::writeFile(dir + "/door.id", "DOOR=LAKOTA\r\nCONTROLTYPE=ADD\r\n"));
    EXPECT_EQ(detectLakotaDoor(workDirectory()), 1);
    EXPECT_EQ(readControlInfo(workDirectory(), packetInfo()), 2);
    // With the plain file gone, only the link is left to find. Its target holds a matching line,
    // so a 0 means that the link was not followed.
    ASSERT_EQ(unlink((dir + "/door.id").c_str()), 0);
    ASSERT_TRUE(fixture::writeFile(dir + "/elsewhere", "DOOR=LAKOTA\r\n"));
    ASSERT_EQ(symlink("elsewhere", (dir + "/DOOR.ID").c_str()), 0);
    EXPECT_EQ(detectLakotaDoor(workDirectory()), 0);
}

}  // namespace
