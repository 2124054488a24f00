// A packet session for tests: a private directory with a download area, a
// reply area and a work area, the settings pointing there, a scripted
// console, and packets made by the fixture builder with the real archivers.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "config/color_scheme.h"
#include "config/config.h"
#include <gtest/gtest.h>

#include "fixture/fixture.h"
#include "qwk/close_packet.h"
#include "qwk/open_packet.h"
#include "qwk/packet.h"
#include "qwk/screens/open_screen.h"
#include "qwk/screens/session_access.h"
#include "services/process_dirs.h"
#include "support/screen_rows.h"
#include "support/scripted_backend.h"
#include "ui/console.h"
#include "ui/events.h"
#include "ui/keys.h"

namespace brindlex {

namespace packet_session {

// The scripted backend, keeping a copy of the screen each time the program
// shows it or waits for input, so a test can see what a window showed
// before its key or while a step ran, and of the screen each key or click
// of the script was given on, however many waits the background unpacking
// of MESSAGES.DAT added before it. onTimedWait, when set, runs at each wait
// with a time limit (the progress window's), before the wait.
struct RecordingBackend : ScriptedBackend {
    std::vector<ScreenGrid> seen;
    std::vector<ScreenGrid> keyScreens;
    std::function<void()> onTimedWait;
    void present(const ScreenGrid& grid) override {
        seen.push_back(grid);
        ScriptedBackend::present(grid);
    }
    void waitForInput(const ScreenGrid& grid) override {
        seen.push_back(grid);
        ScriptedBackend::waitForInput(grid);
        keyScreens.push_back(grid);
    }
    bool waitForInputOr(const ScreenGrid& grid, int fd, int timeoutMs) override {
        seen.push_back(grid);
        if (timeoutMs >= 0 && onTimedWait) onTimedWait();
        return ScriptedBackend::waitForInputOr(grid, fd, timeoutMs);
    }
};

inline std::string gridRow(const ScreenGrid& grid, int row, int from = 1, int to = 80) {
    std::string text;
    for (int column = from; column <= to; ++column) text += char(cellAt(grid, column, row).character);
    return text;
}

// Every row of every screen seen while waiting, for "was this text shown".
inline bool wasShown(const RecordingBackend& backend, const std::string& text) {
    for (const ScreenGrid& grid : backend.seen)
        for (int row = 1; row <= SCREEN_ROWS; ++row)
            if (gridRow(grid, row).find(text) != std::string::npos) return true;
    return false;
}

// Whether some screen seen showed the text at that row and column, every
// character in that attribute.
inline bool wasShownAt(const RecordingBackend& backend, int row, int column, const std::string& text,
                       uint8_t attribute) {
    for (const ScreenGrid& grid : backend.seen) {
        if (gridRow(grid, row, column, column + int(text.size()) - 1) != text) continue;
        bool same = true;
        for (int at = 0; at < int(text.size()); ++at) same = same && cellAt(grid, column + at, row).attribute == attribute;
        if (same) return true;
    }
    return false;
}

struct RecordingScreenTest : ::testing::Test {
    RecordingBackend script;
    void SetUp() override {
        attachBackend(&script);
        mouseInit(1);
    }
    void TearDown() override {
        if (HasFailure()) std::cerr << screenDump();
    }
};

inline void copyInto(char* field, const std::string& text) {
    std::memset(field, 0, CONFIG_STRING_BYTES);
    std::strncpy(field, text.c_str(), CONFIG_STRING_BYTES - 1);
}

// The download, reply and work areas of a packet test in a directory of
// its own, and the settings that name them; no screen.
struct PacketDirs {
    std::string root, download, reply, savedCwd;

    void makeDirs() {
        char cwd[PATH_MAX];
        savedCwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
        root = fixture::makeTempDir("brx-packet");
        download = root + "/download/";
        reply = root + "/reply/";
        mkdir(download.c_str(), 0700);
        mkdir(reply.c_str(), 0700);
        setenv("BRINDLEX_HOME", root.c_str(), 1);
        char resolved[PATH_MAX];
        processDirs() = {savedCwd, realpath(root.c_str(), resolved) ? resolved : root, "/bin/sh"};
        Config& settings = config();
        defaultConfig(settings, root.c_str());
        copyInto(settings.downloadArea, download);
        copyInto(settings.replyArea, reply);
        copyInto(settings.workArea, root + "/");
        copyInto(settings.workDirName, "BRDXTEMP");
        copyInto(settings.packetExt, "QWK");
        settings.compression = COMPRESSION_PKZIP;
        settings.updateMode = UPDATE_NEVER;
        settings.conferenceScope = SCOPE_ALL_CONFERENCES;
        settings.colorMode = 1;
        applyColorScheme();
        openPacketState() = OpenPacket{};
        refreshSession(packetSession(), settings, processDirs().startup);
    }

    void removeDirs() {
        openPacketState() = OpenPacket{};
        if (chdir(savedCwd.c_str()) != 0) perror("chdir");
        fixture::removeAll(root);
    }

    std::string workDir() const { return root + "/BRDXTEMP"; }
};

struct PacketSession : RecordingScreenTest, PacketDirs {
    void SetUp() override {
        RecordingScreenTest::SetUp();
        makeDirs();
    }

    void TearDown() override {
        RecordingScreenTest::TearDown();
        removeDirs();
    }

    bool inWork(const std::string& name) const { return access((workDir() + "/" + name).c_str(), F_OK) == 0; }

    bool makePacket(const fixture::Packet& packet, int compression = 1, const std::string& name = "FIXTURE.QWK") {
        return fixture::buildPacket(packet, compression, download + name);
    }

    // Opens with Enter for the final key (and for any earlier question).
    int open(const std::string& name = "FIXTURE.QWK", int keys = 1) {
        for (int i = 0; i < keys; ++i) script.queueKey(KEY_ENTER);
        return openDownloadedPacket(name.c_str());
    }
};

// Three conferences (0, 1 and 5) with index files for 0 and 5 only.
inline fixture::Packet threeConferences() {
    fixture::Packet packet;
    packet.conferences = {{0, "Main Board"}, {1, "No Index", false}, {5, "For Sale"}};
    fixture::Message first;
    first.conference = 0;
    first.lines = {"Hello there."};
    fixture::Message second = first;
    second.conference = 5;
    second.isPrivate = true;
    second.personal = true;
    fixture::Message third = first;
    third.conference = 5;
    packet.messages = {first, second, third};
    return packet;
}

}  // namespace packet_session

}  // namespace brindlex
