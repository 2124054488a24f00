// BRINDLEX.INI: loading, saving and the damaged files a user may have.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "config/color_scheme.h"
#include "config/config.h"
#include "config/dialogs/dialogs.h"
#include "support/scoped_environment.h"
#include "support/screen_test.h"
#include "ini_sample.h"
#include "ui/backend.h"

using namespace brindlex;

using namespace ini_sample;
namespace fs = std::filesystem;

TEST_F(ConfigFileTest, NoFileGivesTheDefaults) {
    loadConfig(home.path.c_str());
    // Each area defaults to the start-up directory with a slash at its end.
    const std::string area = home.path + "/";
    for (const char* field : {config().downloadArea, config().replyArea, config().saveArea, config().workArea})
        EXPECT_EQ(field, area);
    EXPECT_STREQ(config().workDirName, "BRDXTEMP");
    EXPECT_STREQ(config().packetExt, "QWK");
    EXPECT_STREQ(config().editorCommand, "vi");
    EXPECT_STREQ(config().terminalPath, "");
    EXPECT_STREQ(config().terminalCommand, "");
    EXPECT_STREQ(config().tagline, "");
    expectDefaultOptions(config());
    EXPECT_EQ(configVariant(), CONFIG_NO_VERSION);
}

TEST_F(ConfigFileTest, DefaultEditorComesFromTheEnvironment) {
    struct Case {
        const char* visual;
        const char* editor;
        const char* expected;
    };
    // As many characters as the field has bytes leaves no room for the ending NUL. Such a command
    // is not cut short, which could run something else, but passed over for "vi".
    const std::string tooLong(CONFIG_STRING_BYTES, 'e');
    const Case cases[] = {
        {"nano -w", "emacs", "nano -w"},
        {nullptr, "emacs", "emacs"},
        {"", "emacs", "emacs"},
        {tooLong.c_str(), nullptr, "vi"},
        {nullptr, nullptr, "vi"},
    };
    // VISUAL goes before EDITOR, and an empty VISUAL counts as not set, so the third case gives
    // "emacs".
    for (const Case& c : cases) {
        c.visual ? setenv("VISUAL", c.visual, 1) : unsetenv("VISUAL");
        c.editor ? setenv("EDITOR", c.editor, 1) : unsetenv("EDITOR");
        loadConfig(home.path.c_str());
        EXPECT_STREQ(config().editorCommand, c.expected);
    }
}

TEST_F(ConfigFileTest, ProgramInTheRootDirectoryGivesRootAreas) {
    loadConfig("/");
    // The root directory already ends in a slash and gets no second one.
    EXPECT_STREQ(config().downloadArea, "/");
    EXPECT_STREQ(config().workArea, "/");
}

TEST_F(ConfigFileTest, SavedFileMatchesTheLoadedOneByteForByte) {
    const Bytes original = sampleFile();
    writeFile(home.file(), original);
    loadConfig(home.path.c_str());
    expectSampleLoaded(config());
    EXPECT_EQ(configVariant(), CONFIG_VERSIONED);

    ASSERT_TRUE(saveConfig(home.path.c_str(), false));
    const Bytes saved = readFile(home.file());
    // The version record takes bytes 0 to 79 and ten strings of 80 bytes follow up to 879. The
    // options are one byte each up to 888, and seven zero bytes fill the file to 896.
    ASSERT_EQ(saved.size(), 896u);
    EXPECT_EQ(saved, original);
    EXPECT_EQ(Bytes(saved.end() - 7, saved.end()), Bytes(7, 0));
    // Only the file itself is left: the temporary one was renamed into place.
    EXPECT_EQ(std::distance(fs::directory_iterator(home.path), fs::directory_iterator()), 1);
}

TEST_F(ConfigFileTest, FileWithoutVersionRecordLoadsEveryFieldInPlace) {
    const Bytes versioned = sampleFile();
    // Without the version record and the seven bytes at the end, 896 - 80 - 7 = 809 bytes are
    // left. Each field then lies 80 bytes earlier than in a versioned file, and the loader has to
    // allow for that.
    writeFile(home.file(), Bytes(versioned.begin() + 80, versioned.end() - 7));
    loadConfig(home.path.c_str());
    expectSampleLoaded(config());
    EXPECT_EQ(configVariant(), CONFIG_NO_VERSION);
}

TEST_F(ConfigFileTest, VersionRecordGivesTheVariant) {
    struct Case {
        const char* version;
        int variant;
    };
    // 3 + 75 + 2 characters fill the record to its last byte, so reading it must stop at 80 bytes
    // and not look for a NUL.
    const std::string fullRecord = "1.6" + std::string(75, '-') + "fx";  // 80 bytes, no NUL
    const Case cases[] = {{"1.6", CONFIG_VERSIONED},   {"1.6fx", CONFIG_FX},       {"2 ok fx", CONFIG_FX},
                          {"1.6f x", CONFIG_VERSIONED}, {"1.6FX", CONFIG_VERSIONED}, {fullRecord.c_str(), CONFIG_FX}};
    // Small "fx" gives the FX variant whatever number stands before it, as "2 ok fx" shows;
    // capitals or a space between the letters do not.
    for (const Case& c : cases) {
        writeFile(home.file(), sampleFile(c.version));
        loadConfig(home.path.c_str());
        EXPECT_EQ(configVariant(), c.variant) << c.version;
        // The first string after the record loads the same for each version, even when no NUL
        // parts the two.
        EXPECT_STREQ(config().downloadArea, SAMPLE_STRINGS[0]) << c.version;
    }
}

TEST_F(ConfigFileTest, WorkDirectoryNameOutsideTheWorkAreaLoadsAsTheDefault) {
    // The name has to be a single directory inside the work area: an empty one or "." would be the
    // work area itself, and ".." or a slash could lead out of it.
    for (const char* name : {"", ".", "..", "../..", "A/B", "/"}) {
        Bytes bytes = sampleFile();
        // Offset 400 is 80 * 5, after the version record and the four areas. The record is cleared
        // first, so that nothing of the sample's name is left behind the new one.
        std::memset(bytes.data() + 400, 0, 80);
        putRecord(bytes, 400, name);
        writeFile(home.file(), bytes);
        loadConfig(home.path.c_str());
        EXPECT_STREQ(config().workDirName, "BRDXTEMP") << name;
        EXPECT_STREQ(config().packetExt, "QWK") << name;
        // The default does not replace the name silently: the load report lists the field under
        // its label.
        EXPECT_EQ(configReport().badFields, std::vector<std::string>{"Work Directory"}) << name;
    }
}

TEST_F(ConfigFileTest, LeftShiftWhileSavingWritesTheFxVariant) {
    struct Case {
        uint8_t shift;
        const char* version;
    };
    // Only the left Shift bit counts: right Shift alone saves the plain version, and Ctrl held as
    // well does not matter.
    const Case cases[] = {{SHIFT_LEFT, "1.6fx"}, {1 /* right Shift */, "1.6"}, {0, "1.6"},
                          {SHIFT_LEFT | SHIFT_CTRL, "1.6fx"}};
    loadConfig(home.path.c_str());
    for (const Case& c : cases) {
        script.shift = c.shift;
        ASSERT_TRUE(saveSettings(home.path.c_str()));
        const Bytes saved = readFile(home.file());
        ASSERT_EQ(saved.size(), 896u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved.data())), c.version);
        // The rest of the 80-byte record has to be zeros: for "1.6fx" those are bytes 5 to 79.
        EXPECT_EQ(Bytes(saved.begin() + std::strlen(c.version), saved.begin() + 80),
                  Bytes(80 - std::strlen(c.version), 0));
        // The variant tells what was loaded, here no file at all, so it stays the same whichever
        // version is written.
        EXPECT_EQ(configVariant(), CONFIG_NO_VERSION) << "saving leaves the loaded variant";
    }
}

TEST_F(ConfigFileTest, OptionsAreSavedAsTheirLowByte) {
    loadConfig(home.path.c_str());
    // Options are wider in memory than the one byte each has in the file: 300 is saved as 44, -1
    // as 255 and 256 as 0. A value outside 0 to 255 therefore does not come back on the next load.
    config().formatLineLength = 300;
    config().autoUpdateCount = -1;
    config().conferenceScope = 256;
    ASSERT_TRUE(saveConfig(home.path.c_str(), false));
    const Bytes saved = readFile(home.file());
    EXPECT_EQ(saved[884], 300 & 0xFF);
    EXPECT_EQ(saved[887], 0xFF);
    EXPECT_EQ(saved[888], 0);
}

TEST_F(ConfigFileTest, GarbageFilesLoadWithEveryStringEnded) {
    // The fixed seed gives the same files on each run, so a round that fails can be repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 1199, so files both shorter and longer than the full 896 bytes
        // come up, with and without whole records.
        Bytes bytes(random() % 1200);
        for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
        writeFile(home.file(), bytes);
        loadConfig(home.path.c_str());
        const Config& loaded = config();
        // A length below the field's size means a NUL was found inside it. Without one, any later
        // use as a C string would run on into the next field.
        for (const char* field : {loaded.downloadArea, loaded.replyArea, loaded.saveArea, loaded.workArea,
                                  loaded.workDirName, loaded.packetExt, loaded.editorCommand,
                                  loaded.terminalPath, loaded.terminalCommand})
            EXPECT_LT(strnlen(field, CONFIG_STRING_BYTES), size_t(CONFIG_STRING_BYTES));
        // The tag line has a limit of its own, TAGLINE_MAX_CHARS, and is checked against that.
        EXPECT_LE(std::strlen(loaded.tagline), size_t(TAGLINE_MAX_CHARS));
        EXPECT_GE(configVariant(), 0);
        EXPECT_LE(configVariant(), 2);
    }
}

TEST_F(ConfigFileTest, UnreadableFileGivesTheDefaults) {
    // A directory in the file's place exists but cannot be read as a file, whatever rights the
    // user running the test has.
    fs::create_directory(home.file());
    loadConfig(home.path.c_str());
    EXPECT_EQ(config().downloadArea, home.path + "/");
    expectDefaultOptions(config());
    EXPECT_EQ(configVariant(), CONFIG_NO_VERSION);
}

TEST(NormalizeDir, AppendsOneSlashToANonEmptyDirectory) {
    struct Case {
        std::string before, after;
    };
    // The field holds 79 characters and a NUL. 78 characters leave room for the slash; 79 do not,
    // and the directory stays whole without one rather than losing its last character.
    const Case cases[] = {
        {"/home/ann/qwk", "/home/ann/qwk/"},
        {"/home/ann/qwk/", "/home/ann/qwk/"},
        {"", ""},
        {"/", "/"},
        {"rel", "rel/"},
        {std::string(78, 'd'), std::string(78, 'd') + "/"},
        {std::string(79, 'd'), std::string(79, 'd')},  // a full field has no room left
    };
    for (const Case& c : cases) {
        // The zeros also end the string, since memcpy brings no NUL; the longest case, 79
        // characters, leaves just that one byte.
        char field[CONFIG_STRING_BYTES] = {};
        std::memcpy(field, c.before.data(), c.before.size());
        normalizeDir(field);
        EXPECT_EQ(field, c.after) << c.before;
    }
}

// Relative areas are taken from the start-up directory (and "~/" from
// $HOME) when the settings load, so they name one place however the
// program is started; absolute ones and empty ones stay.
TEST_F(ConfigFileTest, RelativeDirectoriesAreTakenFromTheStartupDirectory) {
    Bytes bytes = sampleFile();
    // Seventy characters fit the field by themselves, but not with the start-up directory put
    // before them.
    const std::string tooLong(70, 'r');
    const std::string areas[5] = {"download", "~/rep/", "/abs/save", "", tooLong};
    for (int index = 0; index < 4; ++index) {
        // The version record is the first 80 bytes, so area 0 is at offset 80 and area 3 at 320;
        // the terminal path below is at 80 * 8 = 640.
        std::memset(bytes.data() + 80 * (index + 1), 0, 80);
        putRecord(bytes, 80 * (index + 1), areas[index]);
    }
    std::memset(bytes.data() + 80 * 8, 0, 80);
    putRecord(bytes, 80 * 8, areas[4]);  // the terminal path
    writeFile(home.file(), bytes);
    const char* userHome = std::getenv("HOME");
    // The value is copied because setenv may change or free what the pointer from getenv points
    // to.
    const std::string savedHome = userHome ? userHome : "";
    setenv("HOME", "/home/ann", 1);
    loadConfig(home.path.c_str());
    // HOME is put back as soon as the load is done, and unset again if it was not set before.
    userHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
    EXPECT_EQ(std::string(config().downloadArea), home.path + "/download/");
    EXPECT_STREQ(config().replyArea, "/home/ann/rep/");
    EXPECT_STREQ(config().saveArea, "/abs/save/");
    EXPECT_STREQ(config().workArea, "");
    EXPECT_EQ(std::string(config().terminalPath), tooLong + "/");  // no room in its field: as it stands
    // anchorDir puts the start-up directory before a relative path but adds no slash at the end,
    // unlike the areas loaded above.
    char typed[CONFIG_STRING_BYTES] = "mail/in";
    anchorDir(typed);
    EXPECT_EQ(std::string(typed), home.path + "/mail/in");
}

TEST(ColorScheme, ColourModeOneGivesColoursAndEveryOtherValueBlackAndWhite) {
    const ColorScheme colour = schemeForMode(1);
    EXPECT_EQ(colour.yellow, 14);
    EXPECT_EQ(colour.blue, 1);
    // In a screen attribute the high four bits are the background and the low four the text: 0xDF
    // is 15 on 13, 0xF4 is 4 on 15.
    EXPECT_EQ(colour.whiteOnMagenta, 0xDF);
    EXPECT_EQ(colour.redOnWhite, 0xF4);
    // Black and white keeps to 0, 7, 8 and 15 at most, so pairs such as yellow on gray become
    // 0x7F, bright white on gray. Any mode but 1 gives this scheme, not just 0.
    for (int mode : {0, 2, 255}) {
        const ColorScheme mono = schemeForMode(mode);
        EXPECT_EQ(mono.yellow, 0);
        EXPECT_EQ(mono.cyan, 7);
        EXPECT_EQ(mono.lightGreen, 15);
        EXPECT_EQ(mono.yellowOnGray, 0x7F);
        EXPECT_EQ(mono.whiteOnMagenta, 0xF0);
        EXPECT_EQ(mono.blackOnGray, 0x70);
    }
    // applyColorScheme takes the mode from the settings and changes the scheme the whole process
    // shares; the test ends with black and white in force.
    config().colorMode = 1;
    applyColorScheme();
    EXPECT_EQ(colorScheme().darkGrayOnGray, 0x78);
    config().colorMode = 0;
    applyColorScheme();
    EXPECT_EQ(colorScheme().darkGrayOnGray, 0x70);
}

TEST(ColorScheme, NoColorSetAndNotEmptyDrawsInBlackAndWhiteAndKeepsTheSetting) {
    const struct {
        const char* noColor;  // nullptr: not set
        int16_t darkGrayOnGray;
    } cases[] = {{nullptr, 0x78}, {"", 0x78}, {"1", 0x70}, {"no", 0x70}};
    // An empty NO_COLOR counts as not set, and any other text turns colour off, even "no".
    for (const auto& c : cases) {
        ScopedEnvironment noColor("NO_COLOR", c.noColor);
        config().colorMode = 1;
        applyColorScheme();
        EXPECT_EQ(colorScheme().darkGrayOnGray, c.darkGrayOnGray) << (c.noColor ? c.noColor : "(unset)");
        EXPECT_EQ(config().colorMode, 1) << "the setting is not changed";
    }
    // The scheme outlives the test, so it is set once more after the loop, when the last NO_COLOR
    // value no longer matters.
    config().colorMode = 0;
    applyColorScheme();
}

namespace {

// The text must not be longer than the width: the subtraction is unsigned and would wrap round to
// a huge count.
std::string padded(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

}  // namespace

TEST_F(ConfigFileTest, FailedSaveShowsTheFileErrorBoxAndKeepsEverything) {
    const std::string missing = home.path + "/no-such-dir";
    loadConfig(home.path.c_str());
    // A copy, not a reference, so that it can be compared with the settings after both failed
    // saves.
    const Config before = config();
    const std::string screenBefore = screenDump();
    // The file alone fails without a word; the box is the save command's.
    EXPECT_FALSE(saveConfig(missing.c_str(), false));
    EXPECT_EQ(screenDump(), screenBefore);

    // The box waits for a key; with none queued the script runs dry while it is up.
    EXPECT_THROW(saveSettings(missing.c_str()), ScriptExhausted);
    // Columns count from 16 to 64 with both ends included, which makes 49 cells; the lines inside
    // the box, 18 to 62, make 45.
    std::vector<uint8_t> titleBar = screenRowAttributes(6, 16, 64);
    EXPECT_EQ(titleBar, std::vector<uint8_t>(49, 0xF0));
    EXPECT_EQ(screenRowText(6, 16, 64), padded(std::string(19, ' ') + " File Error", 49));
    EXPECT_EQ(screenRowText(9, 18, 62), padded("      ERROR : Cannot Open Output File", 45));
    EXPECT_EQ(screenRowText(11, 18, 62), padded("      Canceling Operation...", 45));
    EXPECT_EQ(screenRowText(13, 18, 62), padded("              press any key", 45));
    EXPECT_EQ(screenRowAttributes(9, 18, 18)[0], 0x70);

    // The exception left the box on the screen, so the backend is attached anew; this time a key
    // closes the box and the command returns false.
    attachBackend(&script);
    script.queueKey('x');
    EXPECT_FALSE(saveSettings(missing.c_str()));
    // Comparing the raw bytes also catches a change behind the NUL of a string, which comparing
    // the strings would miss.
    EXPECT_EQ(std::memcmp(&before, &config(), sizeof before), 0);
    EXPECT_EQ(screenDump(), screenBefore);
}

TEST_F(ConfigFileTest, SaveThatCannotReplaceTheFileLeavesNoTemporaryBehind) {
    fs::create_directory(home.file());
    fs::create_directory(home.file() + "/keep");  // a non-empty directory cannot be renamed over
    loadConfig(home.path.c_str());
    // A right click answers the error box in place of a key; without it the script would run dry
    // there and throw.
    script.queueRightClick();
    EXPECT_FALSE(saveSettings(home.path.c_str()));
    EXPECT_TRUE(fs::is_directory(home.file() + "/keep"));
    // Only the top level is counted, so the one entry is the directory in the file's place, and a
    // temporary file left beside it would make two.
    EXPECT_EQ(std::distance(fs::directory_iterator(home.path), fs::directory_iterator()), 1);
}
