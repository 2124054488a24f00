// The Directories dialog keeps the user's areas out of the work directory,
// and a work directory out of the user's files.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/dialogs/dialogs.h"
#include "dialog_test.h"

using namespace brindlex;

// The work directory is emptied at every close: no area may be in it. A
// refused area is told and offered again with its old value.
TEST_F(DialogTest, AnAreaInTheWorkDirectoryIsRefusedWithABox) {
    struct Case {
        int field;
        const char* typed;
        const char* label;
    };
    const Case cases[] = {
        {0, "/start/work/BRDXTEMP", "Download area"},
        {1, "/start/work/BRDXTEMP/sub/../rep", "Reply area"},
        {2, "/start/work/BRDXTEMP", "Save area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        attachBackend(&script);
        for (int field = 0; field < c.field; ++field) script.queueKey(KEY_ENTER);
        typeReplacing(c.typed);
        EXPECT_THROW(editDirectories(false), ScriptExhausted);  // the box waits for a key
        EXPECT_NE(screenDump().find(std::string("The ") + c.label + " cannot be the work directory"),
                  std::string::npos);
    }
    attachBackend(&script);
    script.queueKey(KEY_ENTER);
    typeReplacing("/start/work/BRDXTEMP/");
    script.queueKey(KEY_ENTER);  // the box
    script.queueKey(KEY_ESC);    // the reply area, offered again
    editDirectories(false);
    EXPECT_STREQ(config().replyArea, "/start/rep/");
}

// An emptied area is the start-up directory: taken, and stored empty,
// unless the start-up directory is the work directory or lies inside it.
TEST_F(DialogTest, AnEmptiedAreaIsTheStartupDirectory) {
    struct Case {
        const char* startupDir;
        bool taken;
    };
    const Case cases[] = {{"/start", true}, {"/start/work/BRDXTEMP", false}, {"/start/work/BRDXTEMP/home", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startupDir);
        processDirs().startup = c.startupDir;
        std::strcpy(config().downloadArea, "/start/dl/");
        attachBackend(&script);
        typeReplacing("");
        if (c.taken) {
            script.queueKey(KEY_ESC);  // the reply area
            editDirectories(false);
            EXPECT_STREQ(config().downloadArea, "");
            continue;
        }
        EXPECT_THROW(editDirectories(false), ScriptExhausted);  // the box waits for a key
        EXPECT_NE(screenDump().find("The Download area cannot be the work directory"), std::string::npos);
        EXPECT_STREQ(config().downloadArea, "/start/dl/");
    }
}

TEST_F(DialogTest, AWorkDirectoryHoldingTheUsersFilesIsRefused) {
    char pattern[] = "/tmp/brx-dialog-XXXXXX";
    const std::string parent = mkdtemp(pattern);
    const std::string mine = parent + "/DOWN";
    mkdir(mine.c_str(), 0700);
    std::fclose(std::fopen((mine + "/NOTES.TXT").c_str(), "w"));
    auto typeWorkDirectory = [&](const std::string& area, const std::string& name) {
        for (int field = 0; field < 3; ++field) script.queueKey(KEY_ENTER);
        typeReplacing(area);
        typeReplacing(name);
    };
    typeWorkDirectory(parent, "DOWN");
    EXPECT_THROW(editDirectories(false), ScriptExhausted);  // the box waits for a key
    EXPECT_NE(screenDump().find(mine), std::string::npos);
    EXPECT_NE(screenDump().find("already holds files that Brindlex did not put there"), std::string::npos);
    attachBackend(&script);
    typeWorkDirectory(parent, "DOWN");
    script.queueKey(KEY_ENTER);  // the box
    script.queueKey(KEY_ESC);    // the work area, offered again
    editDirectories(false);
    EXPECT_STREQ(config().workArea, "/start/work/");
    EXPECT_STREQ(config().workDirName, "BRDXTEMP");
    // An area inside the chosen work directory is refused the same way.
    attachBackend(&script);
    script.queueKey(KEY_ENTER);
    typeReplacing("/start/work/NEW/mail");
    script.queueKey(KEY_ENTER);
    typeReplacing("/start/work");
    typeReplacing("new");
    script.queueKey(KEY_ENTER);  // the box
    script.queueKey(KEY_ESC);
    editDirectories(false);
    EXPECT_STREQ(config().workDirName, "BRDXTEMP");
    std::remove((mine + "/NOTES.TXT").c_str());
    rmdir(mine.c_str());
    rmdir(parent.c_str());
}
