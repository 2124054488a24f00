// The Configure dialogs' test fixture: sample settings and a scripted
// console.
#pragma once

#include <cstring>
#include <string>

#include "config/color_scheme.h"
#include "config/config.h"
#include "services/process_dirs.h"
#include "support/screen_test.h"
#include "ui/keys.h"

namespace brindlex {

struct DialogTest : ScreenTest {
    ProcessDirs savedDirs;
    void SetUp() override {
        ScreenTest::SetUp();
        savedDirs = processDirs();
        processDirs().startup = "/start";
        defaultConfig(config(), "/start");
        std::strcpy(config().downloadArea, "/start/dl/");
        std::strcpy(config().replyArea, "/start/rep/");
        std::strcpy(config().saveArea, "/start/save/");
        std::strcpy(config().workArea, "/start/work/");
        config().colorMode = 1;
        applyColorScheme();
    }
    void TearDown() override {
        processDirs() = savedDirs;
        ScreenTest::TearDown();
    }
    // Replaces a prefilled field's text and accepts it.
    void typeReplacing(const std::string& text) {
        script.queueKey(KEY_CTRL_X);
        script.queueText(text);
        script.queueKey(KEY_ENTER);
    }
};

}  // namespace brindlex
