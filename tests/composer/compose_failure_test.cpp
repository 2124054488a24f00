#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "composer/work_file.h"
#include "compose_fixture.h"
#include "support/screen_rows.h"
#include "support/scripted_backend.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

using namespace compose_test;

TEST_F(ComposeTest, UnwritableReplyFileIsToldAndEarlierRepliesStay) {
    useEditor("append.sh");
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});
    ASSERT_TRUE(composeMessage(COMPOSE_NEW));
    std::string before = read("MYBBS.MSG");
    ASSERT_EQ(rename("MYBBS.MSG", "saved"), 0);
    ASSERT_EQ(mkdir("MYBBS.MSG", 0755), 0);  // cannot be opened as a file
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ESC});  // Esc: leave it unsent
    EXPECT_FALSE(composeMessage(COMPOSE_NEW));
    EXPECT_TRUE(script.scriptEmpty());
    EXPECT_EQ(read("saved"), before);
    // Once more with no key for the box: it says what happened.
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});
    EXPECT_THROW(composeMessage(COMPOSE_NEW), ScriptExhausted);
    EXPECT_NE(screenDump().find("Reply File"), std::string::npos) << screenDump();
    EXPECT_NE(screenDump().find("could not be added to the reply file"), std::string::npos);
    EXPECT_EQ(read("saved"), before);
}

// A work directory that turned read-only: the quote cannot be written, the
// File Error box says so and the replies stored before stay as they were.
TEST_F(ComposeTest, ReadOnlyWorkDirectoryIsToldAndEarlierRepliesStay) {
    useEditor("append.sh");
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});
    ASSERT_TRUE(composeMessage(COMPOSE_NEW));
    std::string before = read("MYBBS.MSG");
    // Root ignores file modes: a read-only bind of the directory, entered again.
    bool bound = geteuid() == 0;
    if (bound) {
        ASSERT_EQ(mount(workDir.c_str(), workDir.c_str(), nullptr, MS_BIND, nullptr), 0);
        ASSERT_EQ(mount(nullptr, workDir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
        ASSERT_EQ(chdir(workDir.c_str()), 0);
    } else {
        ASSERT_EQ(chmod(workDir.c_str(), 0555), 0);
    }
    answerable("SAM", "ALL", ' ', ' ', {"Question?"});
    // No key for the box: the script runs dry while it shows.
    EXPECT_THROW(composeReply({0, 0}), ScriptExhausted);
    std::string shown = screenDump();
    if (bound) {
        umount2(workDir.c_str(), MNT_DETACH);
        EXPECT_EQ(chdir(workDir.c_str()), 0);
    } else {
        chmod(workDir.c_str(), 0700);
    }
    EXPECT_NE(shown.find("File Error"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Cannot Open Output File"), std::string::npos);
    EXPECT_EQ(read("MYBBS.MSG"), before);
    EXPECT_EQ(read("MESSAGES.DAT")[2 * 128 - 2], ' ') << "not marked as replied";
}

}  // namespace
