// A work directory with a fixture packet's members and the packet state
// filled from the same description, for the reader's tests.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "config/color_scheme.h"
#include "config/config.h"
#include "fixture/fixture.h"
#include "qwk/member_file.h"
#include "qwk/message_index.h"
#include "qwk/packet.h"
#include "qwk/packet_messages.h"
#include "qwk/screens/session_access.h"
#include "services/text_field.h"
#include "support/screen_test.h"
#include "support/work_dir.h"

namespace brindlex {

struct ReaderTest : ScreenTest {
    std::string workDir;
    std::string previousDir;
    fixture::Packet packet;

    void SetUp() override {
        ScreenTest::SetUp();
        char here[4096];
        previousDir = getcwd(here, sizeof here) ? here : "/";
        workDir = fixture::makeTempDir("brx-reader");
        ASSERT_EQ(chdir(workDir.c_str()), 0);
        std::memset(&config(), 0, sizeof(Config));
        useAsWorkDirectory(workDir);
        config().colorMode = 1;
        applyColorScheme();
        freeConferenceIndex(messageIndex());
        freeMessageLines(messageLines());
        forgetPacketMessages(packetModel().files);
    }

    void TearDown() override {
        ScreenTest::TearDown();
        freeConferenceIndex(messageIndex());
        releaseMessagesFile(packetModel().files);
        forgetPacketMessages(packetModel().files);
        std::memset(&openPacketState().info, 0, sizeof(PacketInfo));
        if (chdir(previousDir.c_str()) != 0) std::perror("chdir");
        fixture::removeAll(workDir);
    }

    // Writes the members into the work directory and fills the packet state
    // as opening the packet would.
    void usePacket(const fixture::Packet& described) {
        packet = described;
        releaseMessagesFile(packetModel().files);  // the file is written anew, as a new open unpacks it
        forgetPacketMessages(packetModel().files);
        fixture::writeMembers(packet, workDir);
        fillPacketState();
    }

    void fillPacketState() {
        OpenPacket& state = openPacketState();
        state = OpenPacket{};
        PacketInfo& info = state.info;
        copyText(info.bbsName, packet.bbsName);
        copyText(info.bbsLocation, packet.bbsLocation);
        copyText(info.bbsPhone, packet.bbsPhone);
        copyText(info.bbsId, packet.bbsId);
        copyText(info.packetDate, packet.packetDate);
        copyText(info.packetTime, packet.packetTime);
        copyText(info.userName, packet.userName);
        for (const fixture::Conference& conference : packet.conferences) {
            uint32_t count = conference.hasIndex ? static_cast<uint32_t>(messagesIn(conference.number)) : 0;
            state.conferences.push_back({conference.number, count, conference.name});
        }
        info.conferenceCount = static_cast<int32_t>(state.conferences.size());
        uint32_t personal = 0;
        for (const fixture::Message& message : packet.messages) personal += message.personal ? 1 : 0;
        if (personal > 0 || packet.personalIndex) {
            info.personalSlot = info.conferenceCount;
            state.conferences.push_back({-1, personal, "PERSONAL"});
        }
        for (const std::string& line : packet.doorIdLines)
            if (line.rfind("DOOR=LAKOTA", 0) == 0) ++info.lakotaDoor;
        info.packetOpen = true;
    }

    int messagesIn(int conference) const {
        int count = 0;
        for (const fixture::Message& message : packet.messages) count += message.conference == conference ? 1 : 0;
        return count;
    }

    // Byte offset of the header of the n-th message (0-based, packet order).
    long headerOffset(int message) const { return (fixture::headerBlocks(packet)[message] - 1) * 128L; }

    // Replaces bytes in place, so the file keeps its length as long as the patch ends inside it.
    // Call it before loadConferenceIndex, so that the index is built from the changed file.
    void patchMessages(long offset, const std::string& bytes) {
        std::string data = fixture::readFile(workDir + "/MESSAGES.DAT");
        data.replace(offset, bytes.size(), bytes);
        fixture::writeFile(workDir + "/MESSAGES.DAT", data);
    }

    // What this program leaves in a message it has shown: the status in its
    // read form, the read mark and a reply mark.
    void markShownInFile(int message, char replyMark) {
        long at = headerOffset(message);
        char status = messagesDat()[static_cast<size_t>(at)];
        patchMessages(at, status == '+' || status == '*' ? "*" : "-");
        patchMessages(at + 125, std::string("\xEB") + replyMark);
    }

    // Reads the file anew at each call, so it shows what the reader wrote and not what it holds in
    // memory.
    std::string messagesDat() const { return fixture::readFile(workDir + "/MESSAGES.DAT"); }

    // Runs a screen until the script is used up, leaving it on the screen.
    static void runUntilIdle(const std::function<void()>& screen) {
        // Only the end of the script is caught; other exceptions still fail the test. A screen
        // that returns by itself is accepted too.
        try {
            screen();
        } catch (const ScriptExhausted&) {
        }
    }
};

// Messages of one conference with the given bodies.
inline fixture::Packet packetWithMessages(int count, int conference = 1, const std::string& name = "General") {
    fixture::Packet packet;
    packet.conferences = {{conference, name}};
    for (int i = 0; i < count; ++i) {
        fixture::Message message;
        message.conference = conference;
        message.subject = "Subject " + std::to_string(i + 1);
        // Each body is one line with the message's 1-based number, so it fits on the first row of
        // a page.
        message.lines = {"Line of message " + std::to_string(i + 1)};
        packet.messages.push_back(message);
    }
    return packet;
}

}  // namespace brindlex
