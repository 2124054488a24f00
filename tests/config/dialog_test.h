// The Configure dialogs' test fixture: sample settings and a scripted
// console.
#pragma once

#include <cstring>
#include <string>

#include "config/color_scheme.h"
#include "config/config.h"
#include "support/screen_test.h"
#include "ui/keys.h"

namespace brindlex {

struct DialogTest : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        defaultConfig(config(), "/start");
        std::strcpy(config().downloadArea, "/start/dl/");
        std::strcpy(config().replyArea, "/start/rep/");
        std::strcpy(config().saveArea, "/start/save/");
        std::strcpy(config().workArea, "/start/work/");
        config().colorMode = 1;
        applyColorScheme();
    }
    // Replaces a prefilled field's text and accepts it.
    void typeReplacing(const std::string& text) {
        script.queueKey(KEY_CTRL_X);
        script.queueText(text);
        script.queueKey(KEY_ENTER);
    }
};

}  // namespace brindlex
