// Export of the message on the screen: the file layout, the proposed
// names and their counter, replacing and appending, and Save Text.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "qwk/screens/session_access.h"
#include "reader/export.h"
#include "reader/reader_screen.h"
#include "reader_test.h"
#include "services/process_dirs.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

// A reader test with a save area of its own under the work directory and the counter back at 0, so
// the first proposed name is MESSAGE.000. saveDir ends in a slash because the tests add file names
// straight to it.
struct ExportTest : ReaderTest {
    std::string saveDir;

    void SetUp() override {
        ReaderTest::SetUp();
        saveDir = workDir + "/saved/";
        mkdir(saveDir.c_str(), 0700);
        std::snprintf(config().saveArea, sizeof config().saveArea, "%s", saveDir.c_str());
        exportCounter() = 0;
    }

    void showMessage(int position) {
        loadConferenceIndex(packetSession(), 0);
        loadMessageLines(packetSession(), position);
    }

    // Clears the proposed name, types another and confirms it.
    void typeName(const std::string& name) {
        // The keys only wait in the script; the dialog opened by the next export or save reads
        // them, so typeName comes before that call.
        script.queueKey(KEY_CTRL_X);
        script.queueText(name);
        script.queueKey(KEY_ENTER);
    }
};

// text must not be longer than width: the difference is unsigned and would wrap to a huge count.
std::string padded(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

// Begins with a line end of its own, which closes the Date line before it and makes the first line
// of an export empty.
const std::string RULE = "\r\n" + std::string(70, '-') + "\r\n";

// Two messages, of which the first gets known names, numbers and lines; the second keeps what
// packetWithMessages gave it.
fixture::Packet exportPacket(const std::string& conferenceName = "General") {
    fixture::Packet described = packetWithMessages(2, 1, conferenceName);
    fixture::Message& message = described.messages[0];
    message.to = "JOHN DOE";
    message.from = "SAM SYSOP";
    message.subject = "Exported";
    message.number = 4711;
    message.refNumber = "4700";
    message.lines = {"First line", "> quoted"};
    return described;
}

// Builds the expected file from the packet description alone, without calling the export code.
std::string expectedExport(const fixture::Packet& p, int message, const std::string& conference) {
    const fixture::Message& m = p.messages[message];
    std::string text = RULE;
    text += "        BBS Name: " + p.bbsName + "\r\n";
    text += "    BBS Location: " + p.bbsLocation + "\r\n";
    text += "BBS Phone Number: " + p.bbsPhone + "\r\n";
    text += "     Packet Date: " + p.packetDate + "\r\n";
    text += "     Packet Time: " + p.packetTime + "\r\n";
    text += "      Message To: " + padded(m.to, 25);
    text += "\r\n    Message From: " + padded(m.from, 25);
    text += "\r\n         Subject: " + padded(m.subject, 25);
    text += "\r\n      Conference: " + conference;
    // A number of 0 in the description stands for the place in the packet, counted from 1: the
    // second message then reads as 2, padded to 7 columns.
    text += "\r\n       Message #: " + padded(std::to_string(m.number ? m.number : message + 1), 7);
    text += "      Refr #: " + padded(m.refNumber, 8);
    text += "\r\n            Time: " + m.time;
    text += "        Date: " + m.date;
    text += RULE;
    for (const std::string& line : m.lines) text += line + "\r\n";
    return text;
}

TEST_F(ExportTest, WritesTheLayoutInDosText) {
    // The percent sign would come out wrong if the name were ever used as a printf format.
    usePacket(exportPacket("100% Fun"));
    showMessage(0);
    script.queueKey(KEY_ENTER);
    EXPECT_TRUE(exportMessage({0, 0}, false));
    EXPECT_EQ(fixture::readFile(saveDir + "MESSAGE.000"), expectedExport(packet, 0, "100% Fun"));
}

TEST_F(ExportTest, MessageWithoutTextEndsAfterTheSecondRule) {
    fixture::Packet described = exportPacket();
    described.messages[0].lines = {};
    usePacket(described);
    // Offset 116 of a QWK header holds the block count, the header block included, so 1 leaves no
    // text. The patch goes in after usePacket has set up the packet and before showMessage loads
    // the message.
    patchMessages(headerOffset(0) + 116, "1     ");
    showMessage(0);
    script.queueKey(KEY_ENTER);
    ASSERT_TRUE(exportMessage({0, 0}, false));
    std::string text = fixture::readFile(saveDir + "MESSAGE.000");
    EXPECT_EQ(text.substr(text.size() - RULE.size()), RULE);
}

// Three digits after the dot set the counter to one more than themselves: NOTES.017 gives 18
// although it stood at 1. The other names here leave it alone, as 1A2 does with 2, except that a
// counter of 0 moves to 1, as LETTER.TXT shows.
TEST_F(ExportTest, TheCounterFollowsTheConfirmedName) {
    struct Case {
        int16_t before;
        const char* name;
        int16_t after;
    } cases[] = {{0, "MESSAGE.000", 1}, {1, "NOTES.017", 18}, {0, "LETTER.TXT", 1}, {5, "LETTER.TXT", 5},
                 {3, "AB", 3},          {7, "X.007", 8},      {2, "MESSAGE.1A2", 2}};
    for (const Case& c : cases) {
        exportCounter() = c.before;
        advanceExportCounter(c.name);
        EXPECT_EQ(exportCounter(), c.after) << c.name;
    }
}

TEST_F(ExportTest, ProposesTheNextNameAfterAnExport) {
    usePacket(exportPacket());
    showMessage(0);
    script.queueKey(KEY_ENTER);
    ASSERT_TRUE(exportMessage({0, 0}, false));
    typeName(saveDir + "NOTES.017");
    ASSERT_TRUE(exportMessage({0, 0}, false));
    EXPECT_EQ(proposedExportName(), saveDir + "MESSAGE.018");
    script.queueKey(KEY_F4);  // shows the dialog and waits
    runUntilIdle([] { exportMessage({0, 0}, false); });
    EXPECT_NE(screenRowText(10, 29, 66).find("MESSAGE.018"), std::string::npos) << screenDump();
}

TEST_F(ExportTest, ShowsTheProposedNameAsItIs) {
    std::snprintf(config().saveArea, sizeof config().saveArea, "lower/");
    usePacket(exportPacket());
    showMessage(0);
    runUntilIdle([] { exportMessage({0, 0}, false); });
    EXPECT_EQ(screenRowText(10, 29, 66), padded("lower/MESSAGE.000", 38));
    EXPECT_EQ(screenRowText(6, 35, 45), " Save Text ");
}

// A save area near its 79 characters leaves no room for the file name in
// the 80-character field: the area alone is proposed, and confirming it
// writes the usual name inside it rather than a cut one.
TEST_F(ExportTest, ALongSaveAreaIsProposedAloneAndTakesTheUsualName) {
    if (workDir.size() > 60) GTEST_SKIP() << "the temporary directory is too long for this case";
    // The two slashes account for the 2: a work directory of 30 characters gets 46 d's, and 30 + 1
    // + 46 + 1 is 78. MESSAGE.000 would make it 89, too long for the field.
    std::string longDir = workDir + "/" + std::string(78 - workDir.size() - 2, 'd') + "/";
    ASSERT_EQ(longDir.size(), 78u);
    mkdir(longDir.c_str(), 0700);
    std::snprintf(config().saveArea, sizeof config().saveArea, "%s", longDir.c_str());
    EXPECT_EQ(proposedExportName(), longDir);
    EXPECT_EQ(proposedSaveName("MESSAGES.TXT"), longDir);
    usePacket(exportPacket());
    showMessage(0);
    script.queueKey(KEY_ENTER);
    ASSERT_TRUE(exportMessage({0, 0}, false));
    EXPECT_EQ(fixture::readFile(longDir + "MESSAGE.000"), expectedExport(packet, 0, "General"));
    // The usual name was filled in, so the counter moves as if it had been typed.
    EXPECT_EQ(exportCounter(), 1);
    fixture::writeFile(workDir + "/MESSAGES.TXT", "converted\r\n");
    packetInfo().textConverted = true;
    script.queueKey(KEY_ENTER);
    saveMessagesText();
    EXPECT_EQ(fixture::readFile(longDir + "MESSAGES.TXT"), "converted\r\n");
}

TEST_F(ExportTest, ReplacesOrAppends) {
    usePacket(exportPacket());
    // Both messages go to the same name: replacing leaves only the second, appending leaves the
    // two in order.
    for (int append : {0, 1}) {
        std::string name = saveDir + (append ? "BOTH.TXT" : "ONE.TXT");
        for (int position : {0, 1}) {
            showMessage(position);
            typeName(name);
            ASSERT_TRUE(exportMessage({position, 0}, append == 1));
        }
        std::string second = expectedExport(packet, 1, "General");
        std::string expected = append ? expectedExport(packet, 0, "General") + second : second;
        EXPECT_EQ(fixture::readFile(name), expected) << append;
    }
}

TEST_F(ExportTest, CancelOrAnUnusableNameWritesNothing) {
    usePacket(exportPacket());
    showMessage(0);
    // Starting from 4 makes both a reset and a step visible; X.001 would have set it to 2 had the
    // name been taken.
    exportCounter() = 4;
    script.queueKey(KEY_ESC);
    EXPECT_FALSE(exportMessage({0, 0}, false));
    script.queueRightClick();
    EXPECT_FALSE(exportMessage({0, 0}, false));
    typeName("");
    EXPECT_FALSE(exportMessage({0, 0}, false));
    typeName(saveDir + "missing/dir/X.001");
    EXPECT_FALSE(exportMessage({0, 0}, false));
    EXPECT_EQ(exportCounter(), 4);
    EXPECT_FALSE(fixture::readFile(saveDir + "MESSAGE.004").size());
}

// A disk that fills during the write: the user is told, and the file is as
// it was before (appended) or not there (new).
TEST_F(ExportTest, AWriteThatFailsIsUndoneAndTold) {
    usePacket(exportPacket());
    showMessage(0);
    std::string kept = saveDir + "KEPT.TXT";
    fixture::writeFile(kept, "earlier notes\r\n");
    // Writing past the size limit raises SIGXFSZ, which ends the process by default; ignored, it
    // lets the write fail with an error instead.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    for (int append : {1, 0}) {
        std::string name = append ? kept : saveDir + "NEW.TXT";
        typeName(name);
        script.queueKey(KEY_ENTER);  // dismisses the file error box
        rlimit limit = saved;
        // Only the soft limit drops, so it can be raised again. The export cannot fit in 100
        // bytes: its two rules alone take 148.
        limit.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &limit);
        bool written = exportMessage({0, 0}, append == 1);
        // The limit holds for the whole process, so it is put back before the checks, which may
        // themselves write.
        setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_FALSE(written) << append;
        // An empty script means the last Enter was taken too, so the error box did come up.
        EXPECT_TRUE(script.scriptEmpty()) << append;
        EXPECT_EQ(exportCounter(), 0) << append;
    }
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(fixture::readFile(kept), "earlier notes\r\n");
    struct stat info;
    EXPECT_NE(stat((saveDir + "NEW.TXT").c_str(), &info), 0);
}

TEST_F(ExportTest, ReaderKeysExport) {
    usePacket(exportPacket());
    loadConferenceIndex(packetSession(), 0);
    script.queueKey(KEY_F4);
    script.queueKey(KEY_ENTER);
    script.queueKey(KEY_F4, 0);
    // After the first export the proposal is MESSAGE.001, so the old name is typed. F4 replaces
    // that file and the click then appends to it, which leaves two copies, not three.
    typeName(saveDir + "MESSAGE.000");
    script.queueClick(25, 20, SHIFT_ALT);  // Alt-F4 by the mouse appends
    typeName(saveDir + "MESSAGE.000");
    runUntilIdle(runReader);
    std::string one = expectedExport(packet, 0, "General");
    EXPECT_EQ(fixture::readFile(saveDir + "MESSAGE.000"), one + one);
    EXPECT_EQ(screenRowText(7), padded("First line", 80));  // the dialog put the text back
}

TEST_F(ExportTest, SaveTextCopiesMessagesTxt) {
    usePacket(exportPacket());
    fixture::writeFile(workDir + "/MESSAGES.TXT", "converted\r\n");
    packetInfo().textConverted = true;
    typeName(saveDir + "copy.txt");
    saveMessagesText();
    EXPECT_EQ(fixture::readFile(saveDir + "copy.txt"), "converted\r\n");
    // Opening the target for writing would empty the source before it was read.
    typeName(workDir + "/MESSAGES.TXT");  // onto itself: left as it is
    saveMessagesText();
    EXPECT_EQ(fixture::readFile(workDir + "/MESSAGES.TXT"), "converted\r\n");
    typeName(saveDir);  // into a directory, under its own name
    saveMessagesText();
    EXPECT_EQ(fixture::readFile(saveDir + "MESSAGES.TXT"), "converted\r\n");
    // Typed without a closing slash, it still counts as a directory, and the MESSAGES.TXT in it is
    // again the source.
    typeName(workDir);  // the work directory itself: left as it is
    saveMessagesText();
    EXPECT_EQ(fixture::readFile(workDir + "/MESSAGES.TXT"), "converted\r\n");
}

// The work directory is emptied at every close: a name typed without a
// directory goes to the save area, or to the start-up directory when there
// is none, never beside the packet's members.
TEST_F(ExportTest, ANameWithoutADirectoryIsTakenFromTheSaveArea) {
    usePacket(exportPacket());
    showMessage(0);
    typeName("NOTES.TXT");
    ASSERT_TRUE(exportMessage({0, 0}, false));
    EXPECT_EQ(fixture::readFile(saveDir + "NOTES.TXT"), expectedExport(packet, 0, "General"));
    EXPECT_FALSE(fixture::readFile(workDir + "/NOTES.TXT").size());
    fixture::writeFile(workDir + "/MESSAGES.TXT", "converted\r\n");
    packetInfo().textConverted = true;
    typeName("copy.txt");
    saveMessagesText();
    EXPECT_EQ(fixture::readFile(saveDir + "copy.txt"), "converted\r\n");
    config().saveArea[0] = '\0';
    EXPECT_EQ(placedName("X.TXT"), std::string(startupDir()) + "/X.TXT");
    // A name with a directory of its own and an empty name come back unchanged.
    EXPECT_EQ(placedName("/abs/X.TXT"), "/abs/X.TXT");
    EXPECT_EQ(placedName(""), "");
}

}  // namespace
