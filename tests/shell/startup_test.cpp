/*
 * Checks how the program finds its directories, starts and shuts down, and runs outside programs,
 * using real temporary directories and real shell commands behind a scripted screen and keyboard.
 * The usual path sets environment variables, has initProcessDirs derive the directories from them,
 * loads or writes settings, and then calls the function under test. Environment, settings and
 * process directories are global, so tests undo or overwrite what they change. A recurring check
 * is that the process's own current directory stays put while the child programs start elsewhere.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "composer/composition.h"
#include "composer/reply_record.h"
#include "composer/work_file.h"
#include "config/config.h"
#include "config/work_owner.h"
#include "fixture/fixture.h"
#include "qwk/open_packet.h"
#include "qwk/packet.h"
#include "qwk/screens/close_screen.h"
#include "qwk/screens/open_screen.h"
#include "qwk/screens/session_access.h"
#include "services/files.h"
#include "services/process_dirs.h"
#include "shell/command_line.h"
#include "shell/external.h"
#include "shell/startup.h"
#include "support/screen_test.h"
#include "support/work_dir.h"
#include "ui/outside_run.h"

using namespace brindlex;

namespace fs = std::filesystem;

namespace {

// Owns a fresh directory and removes its whole tree on destruction. It is handed on by reference,
// since the destructor of a copy would delete the directory while the original is still in use.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/brx-shell-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(path); }
    // An empty name gives the directory with a trailing slash, and an absolute name would replace
    // the directory altogether, as fs::path joins them.
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

struct StartupTest : ScreenTest {
    // Set when the test object is constructed, before SetUp and the test body, so it holds the
    // directory the process had before the test could change it.
    std::string before = currentDir();
    void TearDown() override {
        ScreenTest::TearDown();
        // A TempDir local to the test body is already removed by now, so the process must not be
        // left standing in it.
        EXPECT_EQ(chdir(before.c_str()), 0);
    }
};

TEST(StartupDir, ChoosesHomeThenProgramDirectoryThenUserHome) {
    TempDir temp;
    fs::create_directory(temp.path / "prog");
    fs::create_directory(temp.path / "user");
    std::string longName(90, 'x');
    // 81 characters on top of the temporary path. The directory is created and writable, so its
    // length is the one reason left to pass it over.
    std::string deepProgram = temp / (std::string(40, 'p') + "/" + std::string(40, 'q'));
    fs::create_directories(deepProgram);
    // The three sources are tried in the order home, program, user. The expectation for a program
    // in "/" depends on who runs the tests, as only some users may write there. The cases share
    // one tree, so a directory made by one is still there for the next.
    const struct {
        const char* name;
        std::string home, program, user;
        bool ok;
        std::string expected;
    } cases[] = {
        {"BRINDLEX_HOME wins", temp / "prog", temp / "prog", temp / "user", true, temp / "prog"},
        {"trailing slash dropped", temp / "prog/", "", "", true, temp / "prog"},
        {"missing BRINDLEX_HOME made", temp / "fresh", temp / "prog", "", true, temp / "fresh"},
        {"program directory when writable", "", temp / "prog", temp / "user", true, temp / "prog"},
        {"user home when the program directory is not there", "", temp / "gone", temp / "user", true,
         temp / "user/.brindlex"},
        {"program directory too long for the settings", "", deepProgram, temp / "user", true,
         temp / "user/.brindlex"},
        {"program in the root", "", "/", temp / "user", true,
         access("/", W_OK) == 0 ? std::string("/") : temp / "user/.brindlex"},
        {"installed program, even for a user who may write there", "", "/usr/bin", temp / "user", true,
         temp / "user/.brindlex"},
        {"installed under the configured prefix", "", BRINDLEX_INSTALL_BINDIR "/", temp / "user", true,
         temp / "user/.brindlex"},
        {"BRINDLEX_HOME too long", temp / longName, "", "", false, ""},
        {"no home at all", "", "", "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out, problem;
        bool ok = resolveStartupDir(c.home.c_str(), c.program.c_str(), c.user.c_str(), out, problem);
        EXPECT_EQ(ok, c.ok) << problem;
        if (!c.ok) {
            // A refusal must come with a message, because the caller has nothing else to show the
            // user.
            EXPECT_FALSE(problem.empty());
            continue;
        }
        // canonical resolves links and drops a trailing slash, so both sides compare in one form.
        // It also throws for a path that does not exist, so "fresh" and ".brindlex" must have been
        // created by the call.
        EXPECT_EQ(out, fs::canonical(c.expected).string());
        EXPECT_TRUE(fs::is_directory(out));
    }
}

TEST(StartupDir, ProcessDirsComeFromTheEnvironment) {
    TempDir temp;
    // The directory does not exist yet and is made by initProcessDirs. As this variable comes
    // first, the made-up program path in the call is never chosen.
    setenv("BRINDLEX_HOME", (temp / "home").c_str(), 1);
    setenv("SHELL", "/bin/bash", 1);
    std::string problem;
    ASSERT_TRUE(initProcessDirs("/nowhere/brindlex", problem)) << problem;
    EXPECT_EQ(std::string(startupDir()), fs::canonical(temp / "home").string());
    EXPECT_EQ(std::string(commandProcessor()), "/bin/bash");
    EXPECT_EQ(std::string(initialDir()), currentDir());
    // With SHELL gone, a second initialisation must fall back to /bin/sh.
    unsetenv("SHELL");
    ASSERT_TRUE(initProcessDirs("/nowhere/brindlex", problem));
    EXPECT_EQ(std::string(commandProcessor()), "/bin/sh");
    unsetenv("BRINDLEX_HOME");
}

// The argument is joined on without a blank, so "telix -d" and "5551234" give "telix -d5551234"; a
// setting that needs a blank has to end in one. A null argument leaves the command as it is.
TEST(TerminalCommand, ArgumentIsAppendedDirectlyWithinTheField) {
    std::string out;
    ASSERT_TRUE(buildTerminalCommand("telix -d", "5551234", out));
    EXPECT_EQ(out, "telix -d5551234");
    ASSERT_TRUE(buildTerminalCommand("telix", nullptr, out));
    EXPECT_EQ(out, "telix");
    // The longest joined line is 99 characters: 79 + 20 fits, 79 + 21 = 100 is refused. The output
    // is then emptied, so that the line from the call before cannot be run by mistake.
    std::string command(79, 'c');
    EXPECT_TRUE(buildTerminalCommand(command.c_str(), std::string(20, 'a').c_str(), out));
    EXPECT_EQ(out.size(), 99u);
    EXPECT_FALSE(buildTerminalCommand(command.c_str(), std::string(21, 'a').c_str(), out));
    EXPECT_TRUE(out.empty());
}

TEST(FileExists, NamesAndPatternsIgnoreCase) {
    TempDir temp;
    std::ofstream(temp / "CONTROL.DAT") << "x";
    std::ofstream(temp / "Packet.qwk") << "x";
    std::ofstream(temp / "README") << "x";
    fs::create_directory(temp.path / "BrdxTemp");
    // The patterns follow DOS habits: "*.*" and "readme.*" also match a name without a dot, such
    // as README. Directories count as existing, and so does a path that ends in a slash.
    const struct {
        std::string name;
        bool exists;
    } cases[] = {
        {temp / "CONTROL.DAT", true},  {temp / "control.dat", true}, {temp / "*.QWK", true},
        {temp / "p?cket.*", true},     {temp / "*.zip", false},      {temp / "BRDXTEMP", true},
        {temp / "*.*", true},          {temp / "readme.*", true},    {temp / "CONTROL.DA", false},
        {temp / "gone/*.*", false},    {temp / "", true},            {temp / "*.DAT.*", false},
    };
    for (const auto& c : cases) EXPECT_EQ(fileExists(c.name.c_str()), c.exists) << c.name;

    std::string before = currentDir();
    // A bare name is looked up in the current directory. This is a plain TEST without a TearDown,
    // so the directory is changed back by hand before temp is removed.
    ASSERT_EQ(chdir(temp.path.c_str()), 0);
    EXPECT_TRUE(fileExists("Control.Dat"));
    EXPECT_FALSE(fileExists("MESSAGES.DAT"));
    ASSERT_EQ(chdir(before.c_str()), 0);
}

// A pattern must cover the whole name: in "aXXbYc" the stars of "A*B*C" take "XX" and "Y", but the
// extra "d" of "aXXbYcd" is left over. "?" stands for exactly one character, and square brackets
// are ordinary characters here, unlike in a shell pattern.
TEST(FileExists, PatternMatching) {
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.QWK", "board.qwk", true}, {"*.QWK", "board.qwk.bak", false}, {"?.NDX", "1.ndx", true},
        {"?.NDX", "12.ndx", false},   {"*", "", true},                   {"*.*", "NOEXT", true},
        {"A*B*C", "aXXbYc", true},    {"A*B*C", "aXXbYcd", false},       {"[1].qwk", "[1].QWK", true},
        {"[1].qwk", "1.qwk", false},
    };
    for (const auto& c : cases) EXPECT_EQ(matchesPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(ShellQuote, QuotesForTheShell) {
    EXPECT_EQ(shellQuote("MESSAGES.TXT"), "'MESSAGES.TXT'");
    EXPECT_EQ(shellQuote("a b"), "'a b'");
    // A single quote cannot be escaped inside single quotes, so the text is closed, a
    // backslash-quote added and the text opened again.
    EXPECT_EQ(shellQuote("it's"), "'it'\\''s'");
    // An empty name must still give a pair of quotes; otherwise the shell would drop the argument.
    EXPECT_EQ(shellQuote(""), "''");
}

TEST_F(StartupTest, RunShownAppendsTheQuotedNameAndPutsTheScreenBack) {
    TempDir temp;
    putCell(5, 5, 'Q', 0x4E);
    std::string screen = screenDump();
    // Without quoting, the leading quote would end the argument and the shell would run touch as a
    // command of its own, leaving a file named pwned in the start directory.
    const char* hostile = "x'; touch pwned; echo '$(id)";
    // out.txt is a relative name, so finding it in temp shows that the child started in the
    // directory given as the third argument.
    EXPECT_EQ(runShown("printf %s >out.txt", hostile, temp.path.string()), 0);
    EXPECT_EQ(currentDir(), before) << "only the program run starts in the directory";
    std::ifstream out(temp / "out.txt");
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    std::string written((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, hostile);
    EXPECT_FALSE(fs::exists(temp / "pwned"));
    EXPECT_EQ(script.suspends, 1);
    // The Q put on the screen before the run must be back afterwards, although the terminal was
    // handed over in between.
    EXPECT_EQ(screenDump(), screen);
    EXPECT_EQ(runShown("exit 3"), 3);
    EXPECT_EQ(console().grid.cursorShape, CURSOR_HIDDEN);
}

TEST_F(StartupTest, TerminalRunsInItsPathElseInTheStartUpDirectory) {
    TempDir temp;
    fs::create_directory(temp.path / "comm");
    Config& settings = config();
    std::snprintf(settings.terminalPath, sizeof settings.terminalPath, "%s/", (temp / "comm").c_str());
    // snprintf turns %%s into %s, so the stored command ends in "printf %s >arg A". The "B" is
    // joined to that final A, and the shell prints the single argument "AB".
    std::snprintf(settings.terminalCommand, sizeof settings.terminalCommand, "pwd >here; printf %%s >arg A");
    runTerminal("B");
    EXPECT_EQ(currentDir(), before);
    // A file that was never written gives an empty line, so a run in the wrong place shows up as a
    // failed comparison.
    auto firstLine = [](const std::string& path) {
        std::ifstream file(path);
        std::string line;
        std::getline(file, line);
        return line;
    };
    EXPECT_EQ(firstLine(temp / "comm/here"), temp / "comm");
    EXPECT_EQ(firstLine(temp / "comm/arg"), "AB");

    // A copy of the values, put back after the loop; otherwise the start-up directory would go on
    // naming a temporary directory that is about to be removed.
    const ProcessDirs saved = processDirs();
    processDirs().startup = temp.path.string();
    // A path that is not set and one that does not exist must both fall back to the start-up
    // directory.
    for (const char* path : {"", "/nowhere/at/all/"}) {
        SCOPED_TRACE(path);
        std::snprintf(settings.terminalPath, sizeof settings.terminalPath, "%s", path);
        // Removes the output of the round before, so that it cannot pass for the result of this
        // one.
        fs::remove(temp / "here");
        runTerminal("B");
        EXPECT_EQ(firstLine(temp / "here"), temp.path.string());
    }
    processDirs() = saved;

    settings.terminalCommand[0] = '\0';
    int suspends = script.suspends;
    runTerminal("B");
    EXPECT_EQ(script.suspends, suspends) << "an empty terminal command runs nothing";
}

TEST_F(StartupTest, ATerminalLineTooLongIsRefusedWithABox) {
    Config& settings = config();
    std::snprintf(settings.terminalCommand, sizeof settings.terminalCommand, "%s", std::string(79, 't').c_str());
    std::string screen = screenDump();
    // 79 + 30 = 109 characters exceed the 99 allowed, so a box opens and waits. With no key queued
    // the script runs out there, which leaves the box on the screen to be read.
    EXPECT_THROW(runTerminal(std::string(30, 'a').c_str()), ScriptExhausted);
    EXPECT_NE(screenRowText(11).find("longer than"), std::string::npos);
    EXPECT_EQ(script.suspends, 0);
    attachBackend(&script);
    // This time a key is waiting, so the box closes, the call returns and the screen must be as it
    // was.
    script.queueKey(0x1C0D);
    runTerminal(std::string(30, 'a').c_str());
    EXPECT_EQ(screenDump(), screen);
    settings.terminalCommand[0] = '\0';
}

TEST_F(StartupTest, ShellToDosStartsInTheStartUpDirectoryOrTheOpenPacketsAndLeavesTheProgramsOwn) {
    TempDir temp;
    std::string shell = temp / "shell.sh";
    std::ofstream(shell) << "#!/bin/sh\npwd >" << (temp / "ran") << "\ncd /\n";
    fs::permissions(shell, fs::perms::owner_all);
    // Both variables must be set before initProcessDirs, which takes the command processor and the
    // start-up directory from them.
    setenv("SHELL", shell.c_str(), 1);
    setenv("BRINDLEX_HOME", (temp / "home").c_str(), 1);
    std::string problem;
    ASSERT_TRUE(initProcessDirs(nullptr, problem)) << problem;
    auto shellStartedIn = [&temp] {
        runInteractiveShell();
        std::ifstream ran(temp / "ran");
        std::string where;
        std::getline(ran, where);
        return where;
    };
    EXPECT_EQ(shellStartedIn(), std::string(startupDir()));
    EXPECT_EQ(currentDir(), before);

    // With a packet open its files are at hand.
    fs::create_directory(temp / "BRDXTEMP");
    // Besides the open flag, the shell's start needs a work directory that exists, which is why it
    // is created and registered first.
    useAsWorkDirectory(temp / "BRDXTEMP");
    packetInfo().packetOpen = true;
    EXPECT_EQ(shellStartedIn(), temp / "BRDXTEMP");
    packetInfo().packetOpen = false;
    EXPECT_EQ(currentDir(), before);
    unsetenv("SHELL");
    unsetenv("BRINDLEX_HOME");
}

TEST_F(StartupTest, ShutdownRemovesAnEmptyWorkDirectoryAndKeepsOneWithFiles) {
    TempDir temp;
    setenv("BRINDLEX_HOME", (temp / "home").c_str(), 1);
    std::string problem;
    ASSERT_TRUE(initProcessDirs(nullptr, problem)) << problem;
    unsetenv("BRINDLEX_HOME");
    Config& settings = config();
    // Work area and name together must give the very path claimed below, as shutDown receives no
    // argument and has to go by the settings.
    std::snprintf(settings.workArea, sizeof settings.workArea, "%s/", temp.path.c_str());
    std::strcpy(settings.workDirName, "BRDXTEMP");

    const std::string workDir = temp / "BRDXTEMP";
    // The directory does not exist yet, so the claim creates it. Being the program's own and still
    // empty, it is removed at shutdown.
    ASSERT_TRUE(claimWorkDir(workDir));
    shutDown();
    EXPECT_FALSE(fs::exists(workDir));
    EXPECT_EQ(currentDir(), std::string(initialDir()));

    // A directory of the user's that was empty when it was taken over stays.
    fs::create_directory(workDir);
    ASSERT_TRUE(claimWorkDir(workDir));
    shutDown();
    EXPECT_TRUE(fs::is_directory(workDir));
    EXPECT_TRUE(fs::is_empty(workDir));

    // Takes away the directory kept by the second part, so that the next claim creates it again
    // and the reply file is the one difference from the first part.
    fs::remove(workDir);
    ASSERT_TRUE(claimWorkDir(workDir));
    std::ofstream(temp / "BRDXTEMP/BOARD.MSG") << "reply";
    shutDown();
    EXPECT_TRUE(fs::exists(temp / "BRDXTEMP/BOARD.MSG")) << "replies are never thrown away";
    EXPECT_EQ(currentDir(), std::string(initialDir()));
    // The terminal is handed back in a plain state: top row blank, cursor visible, light gray on
    // black and the mouse pointer off.
    EXPECT_EQ(screenRowText(1), std::string(80, ' '));
    EXPECT_EQ(console().grid.cursorShape, CURSOR_NORMAL);
    EXPECT_EQ(currentAttribute(), 0x07);
    EXPECT_EQ(mouseState().pointerVisible, 0);
}

// Settings of a home in temp whose download area holds the sample packet,
// opened as File -> Open opens it, the status window answered.
void openSamplePacket(ScriptedBackend& script, const TempDir& temp, const fixture::Packet& packet) {
    setenv("BRINDLEX_HOME", (temp / "home").c_str(), 1);
    std::string problem;
    // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(initProcessDirs(nullptr, problem)) << problem;
    unsetenv("BRINDLEX_HOME");
    // Loaded before the areas are set, since loading afterwards would replace them with the values
    // of the new home.
    loadConfig(startupDir());
    fs::create_directory(temp.path / "download");
    fs::create_directory(temp.path / "reply");
    Config& settings = config();
    std::snprintf(settings.downloadArea, sizeof settings.downloadArea, "%s/", (temp / "download").c_str());
    std::snprintf(settings.replyArea, sizeof settings.replyArea, "%s/", (temp / "reply").c_str());
    std::snprintf(settings.workArea, sizeof settings.workArea, "%s/", temp.path.c_str());
    ASSERT_TRUE(fixture::buildPacket(packet, 1, temp / ("download/" + packet.bbsId + ".QWK")));
    for (int i = 0; i < 4; ++i) script.queueKey(0x1C0D);  // the status window after the open
    ASSERT_EQ(openDownloadedPacket(packet.bbsId + ".QWK"), OPEN_OK);
}

TEST_F(StartupTest, ExitWithAnOpenPacketWritesTheReplyPacketBeforeTheWorkDirectoryGoes) {
    TempDir temp;
    const fixture::Packet packet = fixture::samplePacket();
    ASSERT_NO_FATAL_FAILURE(openSamplePacket(script, temp, packet));
    ASSERT_TRUE(packetInfo().packetOpen);
    fixture::Reply reply;
    reply.lines = {"Thanks for the packet."};
    // The helper sets the work area but not the directory name, so this path relies on the name
    // that loadConfig leaves in the settings.
    std::string workDir = temp / "BRDXTEMP";
    // Puts a reply into the work directory by hand, under the packet's id, where shutdown has to
    // find it.
    ASSERT_TRUE(fixture::writeFile(workDir + "/" + packet.bbsId + ".MSG", fixture::replyMsg(packet.bbsId, {reply})));

    shutDown();
    // The reply packet is built from the work directory, so it must be written before that
    // directory goes. Finding the one and missing the other shows that both steps were done.
    EXPECT_TRUE(fs::exists(temp / ("reply/" + packet.bbsId + ".REP")));
    EXPECT_FALSE(fs::exists(workDir));
    EXPECT_FALSE(packetInfo().packetOpen);
    EXPECT_EQ(currentDir(), std::string(initialDir()));
}

// Nothing done with a packet changes the program's own directory: the
// open, a conference entered, a reply stored and the close.
TEST_F(StartupTest, TheProgramsDirectoryStaysThroughAnOpenAConferenceAReplyAndAClose) {
    TempDir temp;
    const fixture::Packet packet = fixture::samplePacket();
    ASSERT_NO_FATAL_FAILURE(openSamplePacket(script, temp, packet));
    EXPECT_EQ(currentDir(), before) << "after the open";

    loadConferenceIndex(packetSession(), 0);
    // Entry 0 is loaded next, so the index must hold at least one message.
    ASSERT_GT(messagesIndexed(messageIndex()), 0);
    loadMessageLines(packetSession(), 0);
    EXPECT_EQ(currentDir(), before) << "after a conference entered";

    // The text to be sent is taken from this file in the work directory, so it must be written
    // before makeTextBlocks runs.
    ASSERT_TRUE(fixture::writeFile(workPath(MESSAGE_TEXT_FILE), "A reply.\r\n"));
    Composition reply{};
    reply.kind = COMPOSE_NEW;
    reply.answered = NO_MESSAGE_REF;
    reply.to = "ALL";
    reply.subject = "Hello";
    StoreResult made = STORE_OK;
    const int blocks = makeTextBlocks(made, reply);
    // The block count is handed on to storeReply, so the test stops here if no text was turned
    // into blocks.
    ASSERT_GT(blocks, 0);
    ASSERT_EQ(storeReply(reply, blocks), STORE_OK);
    EXPECT_EQ(currentDir(), before) << "after a reply stored";

    ASSERT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    EXPECT_TRUE(fs::exists(temp / ("reply/" + packet.bbsId + ".REP")));
    EXPECT_EQ(currentDir(), before) << "after the close";
}

}  // namespace

namespace {

TEST_F(StartupTest, StartUpReadsTheSettingsDrawsTheDesktopAndRunsTheTerminalForSlashT) {
    TempDir temp;
    fs::create_directory(temp.path / "home");
    Config record{};
    defaultConfig(record, (temp / "home").c_str());
    // Formatted here, the command ends in "printf %s >", the path of ran, and " A". The /t
    // argument "B" is joined to the A at start-up, so the file must read "AB".
    std::snprintf(record.terminalCommand, sizeof record.terminalCommand, "printf %%s >%s A",
                  (temp / "ran").c_str());
    uint8_t bytes[CONFIG_FILE_BYTES];
    encodeConfig(record, false, bytes);
    // The unnamed stream is closed at the end of this statement, so the full record is on disk
    // before startUp reads it. Binary mode keeps the bytes as encoded.
    std::ofstream(temp / "home/BRINDLEX.INI", std::ios::binary).write(reinterpret_cast<char*>(bytes), sizeof bytes);
    setenv("BRINDLEX_HOME", (temp / "home").c_str(), 1);
    std::string problem;
    ASSERT_TRUE(initProcessDirs(nullptr, problem)) << problem;
    unsetenv("BRINDLEX_HOME");

    const char* args[] = {"brindlex", "/t", "B"};
    startUp(parseCommandLine(3, args));
    std::ifstream ran(temp / "ran");
    std::string written;
    std::getline(ran, written);
    EXPECT_EQ(written, "AB");
    EXPECT_EQ(script.suspends, 1);
    EXPECT_EQ(currentDir(), std::string(initialDir())) << "the start-up directory is never entered";
    EXPECT_EQ(screenRowText(1, 1, 17), "    Brindlex     ");
    EXPECT_EQ(console().grid.cursorShape, CURSOR_HIDDEN);
    EXPECT_EQ(currentAttribute(), 0x70) << "black on light gray for the loop";
    EXPECT_EQ(mouseState().pointerVisible, 1);

    const char* plain[] = {"brindlex"};
    // A second start in the same process, this time without /t; the count staying at 1 shows that
    // the stored command alone does not run the terminal.
    startUp(parseCommandLine(1, plain));
    EXPECT_EQ(script.suspends, 1) << "no terminal run without the option";
    config().terminalCommand[0] = '\0';

    // A damaged file: a box at start-up says so and where it was kept.
    std::ofstream(temp / "home/BRINDLEX.INI", std::ios::binary) << "garbage";
    // Queued before startUp, because the box about the damaged settings waits for a key inside
    // that call.
    script.queueKey(KEY_ENTER);
    const char* none[] = {"brindlex"};
    startUp(parseCommandLine(1, none));
    EXPECT_TRUE(script.scriptEmpty()) << "the box took its key";
    // The unreadable file is kept under a second name, so the user's old settings are not lost
    // when the program carries on with the defaults.
    EXPECT_TRUE(fs::exists(temp / "home/BRINDLEX.INI.BAD"));
    EXPECT_STREQ(config().terminalCommand, "") << "the defaults";
}

}  // namespace
