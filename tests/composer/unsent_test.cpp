// A message the reply file cannot take keeps its text in the save area, and
// can be stored again once there is room.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "composer/compose.h"
#include "composer/work_file.h"
#include "composer_fixture.h"
#include "services/process_dirs.h"
#include "support/file_size_limit.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

// Runs onBox while the store-again box waits for its answer, the given time.
struct BoxWatcher : ScriptedBackend {
    int boxes = 0, atBox = 0;
    std::function<void()> onBox;
    uint16_t readKey() override {
        if (screenDump().find("press Enter to store it again") != std::string::npos && ++boxes == atBox) onBox();
        return ScriptedBackend::readKey();
    }
};

// Once the question how to send shows (the editor has saved), no file of
// this process may grow past a few bytes: the disk has no room for a copy.
// The store-again box is kept as it showed.
struct DiskFullAfterEditing : ScriptedBackend {
    std::optional<FileSizeLimit> full;
    std::string box;
    uint16_t readKey() override {
        const std::string shown = screenDump();
        if (shown.find("press Enter to store it again") != std::string::npos) box = shown;
        if (!full && shown.find("Send message as") != std::string::npos) full.emplace(8);
        return ScriptedBackend::readKey();
    }
    void makeRoom() { full.reset(); }
};

struct UnsentTest : ComposerTest {
    std::string saveArea;
    void SetUp() override {
        ComposerTest::SetUp();
        write("MESSAGES.DAT", std::string(3 * 128, ' '));
        std::snprintf(config().editorCommand, sizeof config().editorCommand,
                      "sh %s/tests/composer/editors/append.sh", BRINDLEX_SOURCE_DIR);
        saveArea = fixture::makeTempDir("brx-save") + "/";
        std::snprintf(config().saveArea, sizeof config().saveArea, "%s", saveArea.c_str());
        // The reply file cannot be opened as a file: every store fails.
        ASSERT_EQ(mkdir("MYBBS.MSG", 0755), 0);
    }
    void TearDown() override {
        fixture::removeAll(saveArea);
        ComposerTest::TearDown();
    }
    bool saved(const std::string& name) const { return access((saveArea + name).c_str(), F_OK) == 0; }
    // Conference, recipient, subject and Public Mail, then the answers to the box.
    void queueMessage(ScriptedBackend& backend, std::initializer_list<uint16_t> answers) {
        backend.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});
        for (uint16_t answer : answers) backend.queueKey(answer);
    }
};

}  // namespace

TEST_F(UnsentTest, ATextThatCannotBeStoredIsKeptInTheSaveAreaAndNamed) {
    queueMessage(script, {});
    EXPECT_THROW(composeMessage(COMPOSE_NEW), ScriptExhausted);  // the box waits
    const std::string shown = screenDump();
    EXPECT_NE(shown.find("could not be added to the reply file"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Its text is kept, until it is stored, as"), std::string::npos);
    EXPECT_NE(shown.find(saveArea + "UNSENT01.TXT"), std::string::npos);
    EXPECT_NE(read(saveArea + "UNSENT01.TXT").find("Written by the test editor."), std::string::npos);

    // Esc leaves it unsent; the next failed message takes the next name.
    attachBackend(&script);
    queueMessage(script, {KEY_ESC});
    EXPECT_FALSE(composeMessage(COMPOSE_NEW));
    EXPECT_TRUE(script.scriptEmpty());
    EXPECT_TRUE(saved("UNSENT01.TXT"));
    EXPECT_TRUE(saved("UNSENT02.TXT"));
}

TEST_F(UnsentTest, AnEmptySaveAreaKeepsTheTextInTheStartupDirectory) {
    const ProcessDirs before = processDirs();
    processDirs().startup = saveArea.substr(0, saveArea.size() - 1);
    config().saveArea[0] = '\0';
    queueMessage(script, {KEY_ESC});
    EXPECT_FALSE(composeMessage(COMPOSE_NEW));
    processDirs() = before;
    EXPECT_TRUE(saved("UNSENT01.TXT"));
}

TEST_F(UnsentTest, StoringAgainOnceThereIsRoomStoresItAndDropsTheCopy) {
    BoxWatcher watcher;
    attachBackend(&watcher);
    watcher.atBox = 2;
    watcher.onBox = [] { rmdir("MYBBS.MSG"); };  // room is made while the second box shows
    queueMessage(watcher, {KEY_ENTER, KEY_ENTER});
    EXPECT_TRUE(composeMessage(COMPOSE_NEW));
    EXPECT_TRUE(watcher.scriptEmpty());
    EXPECT_EQ(watcher.boxes, 2);
    EXPECT_NE(read("MYBBS.MSG").find("Written by the test editor."), std::string::npos);
    // The tag line went in once, although the store was tried twice.
    const std::string stored = read("MYBBS.MSG");
    ASSERT_NE(stored.find("Tagged"), std::string::npos);
    EXPECT_EQ(stored.find("Tagged"), stored.rfind("Tagged"));
    EXPECT_FALSE(saved("UNSENT01.TXT"));
}

// No room for a copy: the text is kept under the save area's name all the
// same (a second name of MESSAGE.XXX needs no room), and stays as it was
// when the next message takes MESSAGE.XXX.
TEST_F(UnsentTest, ATextIsKeptWhenTheDiskHasNoRoomForACopy) {
    DiskFullAfterEditing disk;
    attachBackend(&disk);
    queueMessage(disk, {KEY_ESC});
    EXPECT_FALSE(composeMessage(COMPOSE_NEW));
    disk.makeRoom();
    ASSERT_TRUE(disk.scriptEmpty());
    EXPECT_NE(disk.box.find("Its text is kept, until it is stored, as"), std::string::npos) << disk.box;
    const std::string kept = read(saveArea + "UNSENT01.TXT");
    EXPECT_NE(kept.find("Written by the test editor."), std::string::npos);

    attachBackend(&script);
    queueMessage(script, {KEY_ESC});
    EXPECT_FALSE(composeMessage(COMPOSE_NEW));
    EXPECT_EQ(read(saveArea + "UNSENT01.TXT"), kept);
    EXPECT_TRUE(saved("UNSENT02.TXT"));
}
