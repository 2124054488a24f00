// A fresh scripted console for each screen test.
#pragma once

#include <gtest/gtest.h>

#include "support/screen_rows.h"
#include "support/scripted_backend.h"
#include "ui/console.h"
#include "ui/events.h"

namespace brindlex {

struct ScreenTest : ::testing::Test {
    ScriptedBackend script;

    void SetUp() override {
        attachBackend(&script);
        mouseInit(1);
    }
    void TearDown() override {
        if (HasFailure()) std::cerr << screenDump();
    }
};

}  // namespace brindlex
