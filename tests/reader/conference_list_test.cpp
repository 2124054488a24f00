// The conference list: its windows, its results, and the Mail commands
// that read the chosen conference.
#include "qwk/screens/session_access.h"
#include "reader/conference_list.h"
#include "qwk/screens/conference_pick.h"
#include "reader_test.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

using ConferenceListTest = ReaderTest;

// Gives a table with conference 1 holding firstCount messages, then conference 2 holding none, so
// one KEY_DOWN from the top reaches the empty one.
fixture::Packet twoConferences(int firstCount = 3) {
    fixture::Packet described = packetWithMessages(firstCount);
    described.conferences.push_back({2, "Empty"});
    return described;
}

// The screen cell of the first occurrence of text, or {0, 0}.
std::pair<int, int> findOnScreen(const std::string& text) {
    // Screen rows and columns count from 1, which leaves {0, 0} free to mean not found; find()
    // counts from 0, hence the added 1.
    for (int row = 1; row <= 25; ++row) {
        size_t column = screenRowText(row).find(text);
        if (column != std::string::npos) return {row, static_cast<int>(column) + 1};
    }
    return {0, 0};
}

TEST_F(ConferenceListTest, DrawsTheTwoWindows) {
    usePacket(twoConferences());
    runUntilIdle([] { chooseConference(); });
    EXPECT_NE(screenRowText(2, 26, 62).find(" Choose Conference "), std::string::npos);
    EXPECT_EQ(screenRowText(3, 26, 62).find(" name           num   msg "), 6u) << screenRowText(3, 26, 62);
    EXPECT_EQ(screenRowText(4, 28, 60).substr(0, 29), "General               1     3");
    EXPECT_EQ(screenRowText(5, 28, 60).substr(0, 29), "Empty                 2     0");
    EXPECT_EQ(screenRowAttributes(4, 28, 28)[0], 0x0F);  // the first entry highlighted
    EXPECT_EQ(screenRowAttributes(5, 28, 28)[0], 0x70);
    EXPECT_EQ(screenRowAttributes(16, 28, 28)[0] & 0xF0, 0x00);  // the outer window's shadow
}

// Names as long as CONTROL.DAT gives them: the list widens to the longest
// one (moving left where the screen ends), "num" and "msg" stay over their
// columns, and a name wider than the whole screen is cut before its number.
TEST_F(ConferenceListTest, LongNamesWidenTheList) {
    const std::string forty = "Retro Computing and Vintage Hardware Talk";  // 41 characters
    fixture::Packet described = twoConferences();
    described.conferences.push_back({40000, forty});
    usePacket(described);
    runUntilIdle([] { chooseConference(); });
    // 41 + 2 name columns, 8 + 2 + 4 for the numbers, 5 beyond: left at 78 - 62.
    const int left = 16, item = left + 2;
    EXPECT_EQ(screenRowText(2, left, 78).find(" Choose Conference "), 22u) << screenRowText(2, left, 78);
    EXPECT_EQ(screenRowText(6, item, item + 56), forty + "     40000     0");
    EXPECT_EQ(screenRowText(4, item, item + 56), "General" + std::string(36, ' ') + "       1     3");
    std::string heading = screenRowText(3, left, 78);
    EXPECT_EQ(heading.find(" name "), 6u) << heading;
    EXPECT_EQ(heading.find("num"), static_cast<size_t>(item - left + 43 + 8 - 3)) << heading;
    EXPECT_EQ(heading.find("msg "), static_cast<size_t>(item - left + 43 + 14 - 3)) << heading;
    EXPECT_EQ(screenRowAttributes(16, 78, 78)[0] & 0xF0, 0x00);  // the shadow still on the screen

    described.conferences.back().name = std::string(120, 'N');
    usePacket(described);
    runUntilIdle([] { chooseConference(); });
    EXPECT_EQ(screenRowText(6, 3, 76), std::string(56, 'N') + "     40000     0  ");
}

// Every conference of a large table can be reached and chosen.
TEST_F(ConferenceListTest, SevenHundredConferencesReachTheLast) {
    fixture::Packet described;
    for (int n = 1; n <= 700; ++n) described.conferences.push_back({n, "Conference " + std::to_string(n)});
    usePacket(described);
    script.queueKeys({KEY_END, KEY_ENTER});
    EXPECT_EQ(pickConference(), 700);
    script.queueKey(KEY_END);
    runUntilIdle([] { pickConference(); });
    EXPECT_EQ(screenRowText(12, 28, 57), "Conference 700" + std::string(7, ' ') + "700" + std::string(5, ' ') + "0");
}

TEST_F(ConferenceListTest, Results) {
    struct Case {
        const char* what;
        bool composing;  // the pick alone, as a new message's destination
        std::vector<uint16_t> keys;
        bool rightClick;
        ConferenceOutcome outcome;  // reading
        int conference;             // reading: the table position; composing: the 1-based pick
        int loaded;                 // messages in the index afterwards
    } cases[] = {
        {"Esc", false, {KEY_ESC}, false, CONFERENCE_LEFT, -1, 1},
        {"right button", false, {}, true, CONFERENCE_LEFT, -1, 1},
        {"a conference with messages", false, {KEY_ENTER}, false, CONFERENCE_LOADED, 0, 3},
        {"an empty conference while reading", false, {KEY_DOWN, KEY_ENTER}, false, CONFERENCE_EMPTY, 1, 1},
        {"an empty conference while composing", true, {KEY_DOWN, KEY_ENTER}, false, CONFERENCE_LEFT, 2, 1},
        {"a conference while composing", true, {KEY_ENTER}, false, CONFERENCE_LEFT, 1, 1},
    };
    for (const Case& c : cases) {
        usePacket(twoConferences());
        loadConferenceIndex(packetSession(), 0);  // what was loaded before stays unless a conference is read
        messageIndex().entries.resize(1);
        std::string before = screenDump();
        for (uint16_t key : c.keys) script.queueKey(key);
        if (c.rightClick) script.queueRightClick();
        if (c.composing) {
            EXPECT_EQ(pickConference(), c.conference) << c.what;
        } else {
            ConferenceChoice choice = chooseConference();
            EXPECT_EQ(choice.outcome, c.outcome) << c.what;
            EXPECT_EQ(choice.conference, c.conference) << c.what;
        }
        EXPECT_EQ(messagesIndexed(messageIndex()), c.loaded) << c.what;
        EXPECT_EQ(screenDump(), before) << c.what;
    }
}

TEST_F(ConferenceListTest, EscButtonCancels) {
    usePacket(twoConferences());
    runUntilIdle([] { chooseConference(); });
    auto [row, column] = findOnScreen("<ESC>");
    ASSERT_GT(row, 0) << screenDump();
    script.queueClick(row, column + 1);
    EXPECT_EQ(chooseConference().outcome, CONFERENCE_LEFT);
}

TEST_F(ConferenceListTest, EmptyTableShowsNotFound) {
    usePacket(fixture::Packet{});
    runUntilIdle([] { chooseConference(); });
    EXPECT_NE(screenRowText(4).find("Not Found"), std::string::npos);
    script.queueKey(KEY_ENTER);
    EXPECT_EQ(chooseConference().outcome, CONFERENCE_LEFT);
}

TEST_F(ConferenceListTest, ReadsEveryMessageOfALargeConference) {
    usePacket(packetWithMessages(401));
    script.queueKey(KEY_ENTER);
    EXPECT_EQ(chooseConference().outcome, CONFERENCE_LOADED);
    EXPECT_EQ(messagesIndexed(messageIndex()), 401);
}

TEST_F(ConferenceListTest, QwkMailShowsTheListAgain) {
    usePacket(twoConferences());
    std::string before = screenDump();
    // Down and Enter choose the empty conference, which brings up a new list at its top. The next
    // Enter opens General, the first Esc leaves the reader for the list, and the second leaves the
    // list.
    script.queueKeys({KEY_DOWN, KEY_ENTER, KEY_ENTER, KEY_ESC, KEY_ESC});
    readQwkMail();
    EXPECT_EQ(screenDump(), before);

    script.queueKeys({KEY_DOWN, KEY_ENTER});  // empty: the list comes back at once
    runUntilIdle(readQwkMail);
    EXPECT_EQ(screenRowAttributes(4, 28, 28)[0], 0x0F) << "a new list starts at the top";
    // The dump starts with row 1 and its 80 columns, so this compares the top row with the one
    // before the command.
    EXPECT_EQ(screenRowText(1), before.substr(0, 80));

    script.queueKeys({KEY_ENTER, KEY_RIGHT});  // the reader on General, then the next message
    runUntilIdle(readQwkMail);
    EXPECT_EQ(screenRowText(5, 61, 61), "2");
}

TEST_F(ConferenceListTest, PersonalMailReadsThePersonalIndex) {
    fixture::Packet described = packetWithMessages(5);
    // Messages 3 and 5 are personal, so the reader shows a total of 2 and opens on "Subject 3",
    // not on the conference's first message.
    described.messages[2].personal = true;
    described.messages[4].personal = true;
    usePacket(described);
    runUntilIdle(readPersonalMail);
    EXPECT_EQ(screenRowText(5, 71, 71), "2");
    EXPECT_EQ(screenRowText(4, 11, 19), "Subject 3");
}

TEST_F(ConferenceListTest, MailCommandsNeedAnOpenPacket) {
    usePacket(twoConferences());
    // The packet's data stays loaded and no key is queued: the flag alone has to make both
    // commands return without drawing.
    packetInfo().packetOpen = false;
    std::string before = screenDump();
    readQwkMail();
    readPersonalMail();
    EXPECT_EQ(screenDump(), before);
}

}  // namespace
