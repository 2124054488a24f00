// BRINDLEX.INI samples for the settings tests: a private start-up
// directory, the file as the program writes it, and the defaults to expect.
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/config.h"
#include "support/screen_test.h"

namespace brindlex {

namespace ini_sample {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// Owns its directory and removes it with everything in it at the end. Don't copy one: the
// destructor of either copy would delete the directory for both.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/brx-config-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string file() const { return path + "/BRINDLEX.INI"; }
};

// Replaces whatever the file held before. Empty bytes give a file of length zero, which the damage
// tests use.
inline void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as empty, just like a file of length zero.
inline Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Writes no closing zero and clears nothing behind the text. The end comes from zeros already
// there, so a shorter text over a longer one would keep the old tail. The caller keeps offset plus
// length within the bytes.
inline void putRecord(Bytes& bytes, size_t offset, const std::string& text) {
    std::memcpy(bytes.data() + offset, text.data(), text.size());
}

// In the order of the file's records, which expectSampleLoaded follows as well.
inline const char* const SAMPLE_STRINGS[10] = {
    "/home/ann/qwk/",  "/home/ann/rep/", "/home/ann/save/", "/var/tmp/", "MAILWORK",
    "QWK",             "nano -w",        "/home/ann/term/", "minicom -D /dev/ttyS0",
    "... and the fish said: that's all folks",
};
// Each value differs from the default in expectDefaultOptions, so an option that was not loaded
// shows up.
inline const uint8_t SAMPLE_OPTIONS[9] = {3, 1, 1, 1, 72, 60, 2, 5, 1};

// A file as the program writes it: the version record, ten strings, nine
// options and seven zero bytes.
inline Bytes sampleFile(const std::string& version = "1.6") {
    // The zero fill ends each string and supplies the last seven bytes. String 0 goes to offset 80
    // and string 9 to 800, and the options take 880 to 888, with the line length at 884.
    Bytes bytes(CONFIG_FILE_BYTES, 0);
    putRecord(bytes, 0, version);
    for (int index = 0; index < 10; ++index) putRecord(bytes, 80 * (index + 1), SAMPLE_STRINGS[index]);
    std::memcpy(bytes.data() + 880, SAMPLE_OPTIONS, 9);
    return bytes;
}

inline void expectSampleLoaded(const Config& loaded) {
    const char* const fields[10] = {loaded.downloadArea,  loaded.replyArea,     loaded.saveArea,
                                    loaded.workArea,      loaded.workDirName,   loaded.packetExt,
                                    loaded.editorCommand, loaded.terminalPath,  loaded.terminalCommand,
                                    loaded.tagline};
    for (int index = 0; index < 10; ++index) EXPECT_STREQ(fields[index], SAMPLE_STRINGS[index]);
    const int16_t options[9] = {loaded.compression,      loaded.quoteStyle,        loaded.colorMode,
                                loaded.formattedReply,   loaded.formatLineLength,  loaded.formatBreakLength,
                                loaded.updateMode,       loaded.autoUpdateCount,   loaded.conferenceScope};
    for (int index = 0; index < 9; ++index) EXPECT_EQ(options[index], SAMPLE_OPTIONS[index]) << index;
}

// Checks the options only, because a default such as the download area depends on the start-up
// directory.
inline void expectDefaultOptions(const Config& loaded) {
    const int16_t options[9] = {loaded.compression,      loaded.quoteStyle,        loaded.colorMode,
                                loaded.formattedReply,   loaded.formatLineLength,  loaded.formatBreakLength,
                                loaded.updateMode,       loaded.autoUpdateCount,   loaded.conferenceScope};
    const int16_t defaults[9] = {1, 0, 0, 0, 68, 58, 0, 0, 0};
    for (int index = 0; index < 9; ++index) EXPECT_EQ(options[index], defaults[index]) << index;
}

// Every test gets a new fixture and so an empty directory of its own. The two editor variables are
// removed so that the settings of whoever runs the tests cannot influence the results.
struct ConfigFileTest : ScreenTest {
    TempDir home;
    void SetUp() override {
        ScreenTest::SetUp();
        unsetenv("VISUAL");
        unsetenv("EDITOR");
    }
};

}  // namespace ini_sample

}  // namespace brindlex
