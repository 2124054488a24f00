/*
 * Checks the way from the words of a command line to an opened packet. The first tests are pure:
 * they parse word lists and inspect the help and version texts. The packet tests run
 * openPacketFile on a scripted screen, with a home and a mail directory under a temporary root
 * that is also the current directory. They rely on process-wide state (current directory, start-up
 * directories, settings), which the fixture sets up in a fixed order.
 */
#include "qwk/screens/session_access.h"
#include "shell/command_line.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "config/config.h"
#include "fixture/fixture.h"
#include "qwk/packet.h"
#include "qwk/screens/close_screen.h"
#include "services/files.h"
#include "services/process_dirs.h"
#include "shell/external.h"
#include "shell/startup.h"
#include "support/screen_test.h"

using namespace brindlex;

namespace fs = std::filesystem;

namespace {

// Puts a program name in front, as argv has it, so the words under test start at index 1. The list
// is taken by value, so the insertion leaves the caller's table untouched.
CommandLine parse(std::vector<const char*> words) {
    words.insert(words.begin(), "brindlex");
    return parseCommandLine(static_cast<int>(words.size()), words.data());
}

// The first word that settles the matter wins: --version before --bogus shows the version, while
// --bogus before --help is bad usage. After /T the next word is its argument even if it looks like
// an option, and later ones are ignored. A word that merely begins with a slash, such as /X or
// /tmp/MAIL.QWK, is a packet, and after -- so is one with leading dashes.
TEST(CommandLine, EachFormAsksForWhatItSays) {
    const struct {
        std::vector<const char*> words;
        CommandLineAction action;
        bool runsTerminal;
        const char* terminalArgument;  // nullptr: none
        const char* packet;            // nullptr: none
        const char* problem;
    } cases[] = {
        {{}, RUN_PROGRAM, false, nullptr, nullptr, ""},
        {{"/T"}, RUN_PROGRAM, true, nullptr, nullptr, ""},
        {{"/t", "5551234"}, RUN_PROGRAM, true, "5551234", nullptr, ""},
        {{"/Terminal", "x", "ignored"}, RUN_PROGRAM, true, "x", nullptr, ""},
        {{"/T", "--help"}, RUN_PROGRAM, true, "--help", nullptr, ""},
        {{"/tmp/MAIL.QWK"}, RUN_PROGRAM, false, nullptr, "/tmp/MAIL.QWK", ""},
        {{"MAIL.QWK"}, RUN_PROGRAM, false, nullptr, "MAIL.QWK", ""},
        {{"/X"}, RUN_PROGRAM, false, nullptr, "/X", ""},
        {{"-"}, RUN_PROGRAM, false, nullptr, "-", ""},
        {{"--", "--odd.qwk"}, RUN_PROGRAM, false, nullptr, "--odd.qwk", ""},
        {{"--help"}, SHOW_HELP, false, nullptr, nullptr, ""},
        {{"MAIL.QWK", "--version"}, SHOW_VERSION, false, nullptr, nullptr, ""},
        {{"--version", "--bogus"}, SHOW_VERSION, false, nullptr, nullptr, ""},
        {{"--bogus", "--help"}, BAD_USAGE, false, nullptr, nullptr, "unrecognized option '--bogus'"},
        {{"-h"}, BAD_USAGE, false, nullptr, nullptr, "unrecognized option '-h'"},
        {{"--help=x"}, BAD_USAGE, false, nullptr, nullptr, "unrecognized option '--help=x'"},
        {{"A.QWK", "B.QWK"}, BAD_USAGE, false, nullptr, nullptr, "extra operand 'B.QWK'"},
        {{"T", "B"}, BAD_USAGE, false, nullptr, nullptr, "extra operand 'B'"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const char* word : c.words) shown += std::string(word) + " ";
        SCOPED_TRACE(shown);
        CommandLine line = parse(c.words);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.runsTerminal, c.runsTerminal);
        // The flag is checked apart from the string, because an absent argument and an empty one
        // would both leave the string empty.
        EXPECT_EQ(line.hasTerminalArgument, c.terminalArgument != nullptr);
        EXPECT_EQ(line.terminalArgument, c.terminalArgument ? c.terminalArgument : "");
        EXPECT_EQ(line.hasPacket, c.packet != nullptr);
        EXPECT_EQ(line.packetPath, c.packet ? c.packet : "");
        EXPECT_EQ(line.problem, c.problem);
    }
}

TEST(CommandLine, HelpFitsTheTerminalAndVersionComesFromTheProgram) {
    std::string help = helpText();
    for (const char* option : {"PACKET", "/T [ARGUMENT]", "--help", "--version", "F2 finds", "F3 goes", "F9 shows"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    size_t start = 0;
    // The newline is left out of the length, so 79 is the count of visible characters and a full
    // line never reaches column 80.
    for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    EXPECT_EQ(versionText(), std::string("brindlex ") + PROGRAM_VERSION + "\n");
}

// A home with its own download area, and a packet somewhere else.
struct PacketFileTest : ScreenTest {
    // Taken when the fixture is constructed, before SetUp changes the directory, so that TearDown
    // can return there.
    std::string before = currentDir();
    std::string root = fixture::makeTempDir("brx-packet-file");
    fixture::Packet packet = fixture::samplePacket();

    void SetUp() override {
        ScreenTest::SetUp();
        fs::create_directories(root + "/home/download");
        fs::create_directories(root + "/mail");
        // Relative paths such as mail/GONE.QWK are resolved from here, so this is the start
        // directory in the packet tests.
        ASSERT_EQ(chdir(root.c_str()), 0);
        // The variable is needed only while initProcessDirs runs; it is unset afterwards so that
        // it does not leak into later tests. loadConfig comes last because it takes the directory
        // from startupDir.
        setenv("BRINDLEX_HOME", (root + "/home").c_str(), 1);
        std::string problem;
        ASSERT_TRUE(initProcessDirs(nullptr, problem)) << problem;
        unsetenv("BRINDLEX_HOME");
        loadConfig(startupDir());
    }
    void TearDown() override {
        // An open packet is closed first, while the screen and the temporary root are still there.
        if (packetInfo().packetOpen) closePacketOnScreen(CLOSE_FULL);
        ScreenTest::TearDown();
        // The process leaves root before it is deleted; otherwise later tests would start in a
        // directory that no longer exists.
        EXPECT_EQ(chdir(before.c_str()), 0);
        fixture::removeAll(root);
    }
};

TEST_F(PacketFileTest, APacketNamedFromTheStartDirectoryOpensWithItsOwnDirectoryForTheUpdate) {
    ASSERT_TRUE(fixture::buildPacket(packet, 1, root + "/mail/" + packet.bbsId + ".QWK"));
    // Queued before the call, since openPacketFile takes its keys while it runs and does not
    // return to the test in between.
    for (int i = 0; i < 4; ++i) script.queueKey(0x1C0D);  // the status window and its notes
    openPacketFile("mail/" + packet.bbsId + ".QWK");
    ASSERT_TRUE(packetInfo().packetOpen);
    // The path was given relative, but the stored directory is absolute and ends in a slash, so it
    // stays right whatever the current directory becomes.
    EXPECT_EQ(std::string(packetInfo().packetDir), root + "/mail/");
    EXPECT_EQ(std::string(packetInfo().packetName), packet.bbsId + ".QWK");
    EXPECT_TRUE(fs::is_empty(root + "/home/download")) << "the download area is not where it came from";
}

TEST_F(PacketFileTest, AMissingPacketGetsTheUsualNoticeAndNothingOpens) {
    const struct {
        std::string path;
        const char* shownName;
    } cases[] = {
        {root + "/mail/GONE.QWK", "GONE.QWK"},
        {"mail/", "mail"},  // a directory is named by its own name, not by nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // No keys are queued, so the notice waiting for one ends in ScriptExhausted. The exception
        // is expected here, and the screen still shows the notice afterwards.
        EXPECT_THROW(openPacketFile(c.path), ScriptExhausted);
        std::string screen = screenDump();
        EXPECT_NE(screen.find(std::string("Decompressing ") + c.shownName + "..."), std::string::npos) << screen;
        EXPECT_NE(screen.find("Required file CONTROL.DAT not found."), std::string::npos);
        EXPECT_NE(screen.find(std::string("the file ") + c.shownName + " does not exist"), std::string::npos);
        EXPECT_FALSE(packetInfo().packetOpen);
    }
}

// One path breaks each limit alone: a name of PACKET_NAME_BYTES + 4 characters in a short
// directory, then a short name in a directory longer than PACKET_DIR_BYTES.
TEST_F(PacketFileTest, ANameTooLongForThePacketFieldsIsRefused) {
    // No file system holds such names, but a user can type them: the packet
    // fields would cut them and point the update at another file.
    for (const std::string& path : {"mail/" + std::string(PACKET_NAME_BYTES, 'X') + ".QWK",
                                    "/" + std::string(PACKET_DIR_BYTES, 'D') + "/MAIL.QWK"}) {
        EXPECT_THROW(openPacketFile(path), ScriptExhausted);
        EXPECT_NE(screenDump().find("too long to open it"), std::string::npos);
        EXPECT_FALSE(packetInfo().packetOpen);
    }
}

}  // namespace
