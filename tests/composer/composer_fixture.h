// A packet "open" in a private work directory, which the test also enters
// to read the files by their bare names.
#pragma once

#include <unistd.h>

#include <cstring>
#include <string>

#include "composer/composition.h"
#include "config/color_scheme.h"
#include "config/config.h"
#include "fixture/fixture.h"
#include "qwk/message_index.h"
#include "qwk/packet.h"
#include "qwk/member_file.h"
#include "qwk/packet_messages.h"
#include "qwk/screens/session_access.h"
#include "support/screen_test.h"
#include "support/work_dir.h"

namespace brindlex {

// Gives the composer tests a fixed starting state in the globals they share: a reset packet with
// two conferences, no messages, and set names, tag line and editor. The conferences sit at index 0
// (number 7) and index 1 (number 300, which needs two bytes). Tests take a ready Composition,
// change the fields they care about, and compare the stored bytes with padded fields.
struct ComposerTest : ScreenTest {
    std::string workDir;
    std::string previousDir;

    void SetUp() override {
        ScreenTest::SetUp();
        config().colorMode = 1;
        applyColorScheme();
        char cwd[4096];
        previousDir = getcwd(cwd, sizeof cwd) ? cwd : "/";
        workDir = fixture::makeTempDir("brx-composer");
        ASSERT_EQ(chdir(workDir.c_str()), 0);
        useAsWorkDirectory(workDir);
        // Must come before the names and conferences are filled in: it empties the list and count
        // that addConference adds to.
        openPacketState() = OpenPacket{};
        forgetPacketMessages(packetModel().files);  // each test's HEADERS.DAT is its own
        PacketInfo& info = packetInfo();
        std::strcpy(info.bbsId, "MYBBS");
        std::strcpy(info.userName, "JOHN DOE");
        std::strcpy(info.sysopName, "Sam Sysop");
        info.packetOpen = true;
        addConference(7, "General");
        addConference(300, "@SFNET Chat");
        messageIndex().entries.clear();
        messageLines().lineCount = 0;
        std::strcpy(config().tagline, "Tagged");
        // The standard command that does nothing and succeeds, so no real editor is started.
        std::strcpy(config().editorCommand, "true");
        config().updateMode = UPDATE_NEVER;
    }

    void TearDown() override {
        ScreenTest::TearDown();
        releaseMessagesFile(packetModel().files);  // the next test writes its own
        // Leaves the directory before deleting it; if that fails, the directory stays on disk.
        if (chdir(previousDir.c_str()) != 0) return;
        fixture::removeAll(workDir);
    }

    // Keeps the count in step with the list, so add conferences through here.
    static void addConference(int number, const char* name) {
        OpenPacket& packet = openPacketState();
        packet.conferences.push_back({number, 0, name});
        ++packet.info.conferenceCount;
    }

    static Composition composition(ComposeKind kind, int conferenceIndex) {
        Composition c{};
        c.kind = kind;
        c.conferenceIndex = conferenceIndex;
        c.answered = NO_MESSAGE_REF;
        c.netStatus = NET_MAIL;
        std::strcpy(c.dateText, "02-03-26");
        std::strcpy(c.timeText, "04:05");
        c.to = "ALL";
        c.subject = "Hello";
        return c;
    }

    // Cuts or pads with blanks to exactly the width: "ALL" at 25 gets 22 blanks.
    static std::string field(const std::string& text, size_t width) {
        std::string out = text.substr(0, width);
        out.resize(width, ' ');
        return out;
    }

    static std::string read(const std::string& name) { return fixture::readFile(name); }
    static void write(const std::string& name, const std::string& bytes) { fixture::writeFile(name, bytes); }
};

}  // namespace brindlex
