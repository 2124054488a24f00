// What loading a damaged BRINDLEX.INI tells and keeps: the defaults, the
// names of the bad settings, and a copy of the file set aside.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "config/config.h"
#include "ini_sample.h"

using namespace brindlex;

using namespace ini_sample;
namespace fs = std::filesystem;

// A file of another size, or of the full size without the version at its
// start, is damaged as a whole: defaults, and a copy of the file kept
// beside it before a save can replace it.
TEST_F(ConfigFileTest, DamagedFileGivesTheDefaultsAndIsKeptAside) {
    const Bytes whole = sampleFile();
    struct Case {
        Bytes bytes;
        const char* problem;
    };
    const Case cases[] = {
        {Bytes(whole.begin(), whole.begin() + 884), "BRINDLEX.INI is 884 bytes long instead of 896"},
        {Bytes(whole.begin(), whole.begin() + 482), "BRINDLEX.INI is 482 bytes long instead of 896"},
        {Bytes(), "BRINDLEX.INI is 0 bytes long instead of 896"},
        {Bytes(10 * 1024 * 1024, 'x'), "BRINDLEX.INI is 10485760 bytes long instead of 896"},
        {Bytes(896, 'x'), "BRINDLEX.INI does not begin with its version number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        fs::remove_all(home.path);
        fs::create_directory(home.path);
        writeFile(home.file(), c.bytes);
        loadConfig(home.path.c_str());
        EXPECT_EQ(config().downloadArea, home.path + "/");
        EXPECT_STREQ(config().tagline, "");
        expectDefaultOptions(config());
        EXPECT_EQ("BRINDLEX.INI " + configReport().fileProblem, c.problem);
        EXPECT_EQ(configReport().keptAs, home.file() + ".BAD");
        EXPECT_EQ(readFile(home.file() + ".BAD"), c.bytes);
        // A save replaces the file; the copy stays, and the next load is clean.
        ASSERT_TRUE(saveConfig(home.path.c_str(), false));
        loadConfig(home.path.c_str());
        EXPECT_TRUE(configReport().empty());
        EXPECT_EQ(readFile(home.file() + ".BAD"), c.bytes);
    }
}

TEST_F(ConfigFileTest, ADifferentDamageIsKeptUnderTheNextNumber) {
    writeFile(home.file(), Bytes(10, 'a'));
    loadConfig(home.path.c_str());
    loadConfig(home.path.c_str());  // the same bytes: the copy is used again
    EXPECT_EQ(configReport().keptAs, home.file() + ".BAD");
    writeFile(home.file(), Bytes(11, 'b'));
    loadConfig(home.path.c_str());
    EXPECT_EQ(configReport().keptAs, home.file() + ".BAD1");
    EXPECT_EQ(readFile(home.file() + ".BAD"), Bytes(10, 'a'));
}

// Each unusable setting gets its default and is named; the others load.
TEST_F(ConfigFileTest, BadSettingsGetTheirDefaultsAndAreNamed) {
    Bytes bytes = sampleFile();
    std::memset(bytes.data() + 80, 'A', 80);         // Download area without its end
    putRecord(bytes, 560, "nano\x1b[2J");            // Editor command with an escape
    bytes[720] = 0x1B;                               // Terminal command with a control character
    std::memset(bytes.data() + 800, 'T', 70);        // Tag Line longer than 59
    bytes[880] = 9;                                  // Compression
    bytes[884] = 5;                                  // Line Length
    writeFile(home.file(), bytes);
    loadConfig(home.path.c_str());
    EXPECT_EQ(config().downloadArea, home.path + "/");
    EXPECT_STREQ(config().replyArea, SAMPLE_STRINGS[1]);
    EXPECT_STREQ(config().terminalCommand, "");
    EXPECT_STREQ(config().tagline, "");
    EXPECT_EQ(config().compression, 1);
    EXPECT_EQ(config().formatLineLength, 68);
    EXPECT_EQ(config().formatBreakLength, SAMPLE_OPTIONS[5]);
    EXPECT_TRUE(configReport().fileProblem.empty());
    EXPECT_EQ(configReport().badFields, (std::vector<std::string>{"Download area", "Editor command",
                                                                  "Terminal command", "Tag Line", "Compression",
                                                                  "Line Length"}));
    EXPECT_EQ(readFile(home.file() + ".BAD"), bytes);
}

// A file the user cannot read cannot be copied: it is moved aside itself,
// so a save cannot replace it. As root every file is readable, so the load
// runs in a child that is another user.
TEST_F(ConfigFileTest, AnUnreadableFileIsMovedAsideAndAFifoIsNotWaitedFor) {
    writeFile(home.file(), sampleFile());
    chmod(home.file().c_str(), 0);
    auto loadAndCheck = [&] {
        loadConfig(home.path.c_str());
        return configReport().keptAs == home.file() + ".BAD" && !fs::exists(home.file()) &&
               configReport().fileProblem.find("cannot be read") != std::string::npos;
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(loadAndCheck());
    } else {
        ASSERT_EQ(chown(home.path.c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(home.file().c_str(), 65534, 65534), 0);
        pid_t child = fork();
        if (child == 0) _exit(setgid(65534) == 0 && setuid(65534) == 0 && loadAndCheck() ? 0 : 1);
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_TRUE(fs::exists(home.file() + ".BAD"));

    fs::remove(home.file() + ".BAD");
    ASSERT_EQ(mkfifo(home.file().c_str(), 0600), 0);
    loadConfig(home.path.c_str());
    EXPECT_EQ(configReport().fileProblem, "is not a plain file");
    expectDefaultOptions(config());
}
