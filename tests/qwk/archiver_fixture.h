// Archiver tests: a private root with a work directory under it, a small
// packet of every kind made by the fixture builder, and the listings the
// tests compare.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture/fixture.h"
#include "qwk/archive_internal.h"
#include "qwk/archiver.h"
#include "qwk/screens/session_access.h"
#include "services/files.h"

namespace brindlex {

namespace archiver_test {

namespace fs = std::filesystem;

inline const int ALL_KINDS[] = {ARCHIVE_ZIP, ARCHIVE_LHA, ARCHIVE_ARJ};

// Both messages start as copies bound for conference 7; the first is then moved to conference 0,
// so each of the two conferences holds exactly one message, and both are personal.
inline fixture::Packet smallPacket(fixture::NameCase nameCase = fixture::NameCase::Upper) {
    fixture::Packet packet;
    packet.bbsId = "TESTBBS";
    packet.nameCase = nameCase;
    packet.conferences = {{0, "Main"}, {7, "Seven"}};
    fixture::Message message;
    message.conference = 7;
    message.lines = {"Hello there.", "Second line."};
    message.personal = true;
    packet.messages = {message, message};
    packet.messages[0].conference = 0;
    packet.doorIdLines = {"DOOR=LAKOTA"};
    packet.welcomeText = "Welcome!\r\n";
    return packet;
}

// Bare names of one level, sorted because a directory iterator gives them in no fixed order;
// subdirectories are listed but not entered.
inline std::vector<std::string> sortedEntries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct ArchiverTest : ::testing::Test {
    std::string root, work;
    void SetUp() override {
        root = fixture::makeTempDir("brx-archiver");
        work = root + "/work";
        fs::create_directory(work);
    }
    // The background run for the messages is abandoned before the tree goes, so that it is not
    // left writing under a root that is being removed.
    void TearDown() override {
        abandonMessages(packetModel().files);
        fixture::removeAll(root);
    }
    // Everything under root except the given directories' own contents.
    std::vector<std::string> strayFiles(const std::vector<std::string>& allowed) {
        std::vector<std::string> stray;
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
            std::string path = it->path().string();
            // Searching backwards from position 0 can match only at the start, so this is a plain
            // text prefix test: allowing root/work lets root/work/a pass, and root/work2 as well.
            // An allowed file covers itself.
            bool inside = std::any_of(allowed.begin(), allowed.end(),
                                      [&](const std::string& dir) { return path.rfind(dir, 0) == 0; });
            if (!inside) stray.push_back(path);
        }
        return stray;
    }
};
}  // namespace archiver_test

}  // namespace brindlex
