/*
 * Checks which background drawDesktop puts on the screen. Each test writes a settings file into a
 * temporary home, loads it and applies the colours before drawing, then compares screen cells with
 * the picture data or the plain fill. The settings are global, so the fixture reloads them once
 * the home is gone.
 */
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/color_scheme.h"
#include "config/config.h"
#include "shell/desktop.h"
#include "support/scoped_environment.h"
#include "support/screen_test.h"

using namespace brindlex;

namespace fs = std::filesystem;

namespace {

struct DesktopTest : ScreenTest {
    fs::path home;
    void SetUp() override {
        ScreenTest::SetUp();
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/brx-desktop-XXXXXX";
        home = mkdtemp(pattern);
    }
    void TearDown() override {
        ScreenTest::TearDown();
        fs::remove_all(home);
        loadConfig(home.c_str());  // back to the defaults and no variant
    }

    // Loads settings saved with the picture variant and the colour mode.
    void loadVariantSettings(bool pictureVariant, int colorMode) {
        Config record{};
        defaultConfig(record, home.c_str());
        record.colorMode = static_cast<int16_t>(colorMode);
        uint8_t bytes[CONFIG_FILE_BYTES];
        encodeConfig(record, pictureVariant, bytes);
        // The stream is a temporary, destroyed at the end of this statement; that flushes and
        // closes the file before loadConfig reads it.
        std::ofstream(home / CONFIG_FILE_NAME, std::ios::binary).write(reinterpret_cast<char*>(bytes), sizeof bytes);
        loadConfig(home.c_str());
        applyColorScheme();
    }
};

int countOf(const std::string& text, const std::string& word) {
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

TEST_F(DesktopTest, PictureVariantInColourShowsThePictureUnderTheMenuBar) {
    loadVariantSettings(true, 1);
    ASSERT_EQ(configVariant(), CONFIG_FX);
    drawDesktop();
    EXPECT_EQ(screenRowText(1, 1, 17), "    Brindlex     ");
    EXPECT_EQ(getCell(1, 1).attribute, 0x7E);

    const uint8_t* picture = backgroundPicture();
    int names = 0;
    int cutNames = 0;
    for (int row = 2; row <= SCREEN_ROWS; ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            // Cells lie row by row, two bytes each, character then attribute, while screen
            // positions count from 1. With 80 columns, column 1 of row 2 is at byte (80 + 1 - 1) *
            // 2 = 160.
            const uint8_t* cell = picture + ((row - 1) * SCREEN_COLUMNS + column - 1) * 2;
            ASSERT_EQ(getCell(column, row).character, cell[0]);
            ASSERT_EQ(getCell(column, row).attribute, cell[1]);
            EXPECT_EQ(cell[1] & 0xF0, 0x80) << "dark gray background at " << column << "," << row;
        }
        std::string text = screenRowText(row);
        names += countOf(text, "Brindlex");
        size_t at = text.rfind("Brind");
        // Counts a name cut by the right edge. From index 72 the eight letters just fit (72 + 8 =
        // 80); from 73 on they do not.
        if (at != std::string::npos && text.find("Brindlex", at) == std::string::npos && at + 8 > 80) ++cutNames;
        for (size_t name = text.find("Brind"); name != std::string::npos; name = text.find("Brind", name + 1)) {
            int column = static_cast<int>(name) + 1;
            EXPECT_EQ(getCell(column, row).attribute, 0x81) << "front letters blue";
            // A cut name may have no sixth letter on the screen: one starting in column 76 would
            // put it in column 81.
            if (column + 5 <= SCREEN_COLUMNS) {
                EXPECT_EQ(getCell(column + 5, row).attribute, 0x8D) << "back letters";
            }
        }
    }
    EXPECT_EQ(names + cutNames, 13);
    EXPECT_EQ(cutNames, 2);
}

TEST_F(DesktopTest, PictureOnlyWithTheVariantAndColour) {
    // Each case takes away one of the three conditions: colour mode, picture variant, and NO_COLOR
    // being unset.
    const struct {
        bool variant;
        int colorMode;
        const char* noColor;
    } cases[] = {{true, 0, nullptr}, {false, 1, nullptr}, {true, 1, "1"}};
    for (const auto& c : cases) {
        // Must be in place before loadVariantSettings, which applies the colour scheme.
        ScopedEnvironment noColor("NO_COLOR", c.noColor);
        loadVariantSettings(c.variant, c.colorMode);
        drawDesktop();
        EXPECT_EQ(screenRowText(14), std::string(80, '\xB0'));
    }
}

}  // namespace
