// The open, the conversion and the close run as packet steps alone: no
// backend is attached and nothing is drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/work_owner.h"
#include "packet_session.h"
#include "qwk/archiver.h"
#include "qwk/close_packet.h"
#include "qwk/convert_text.h"
#include "qwk/open_packet.h"
#include "qwk/screens/session_access.h"
#include "qwk/session.h"
#include "ui/console.h"

using namespace brindlex;

namespace {

// Takes the directories and settings without the recording backend of PacketSession, so a step
// that tried to wait for a key would have no script to answer it.
struct PacketStepsTest : testing::Test, packet_session::PacketDirs {
    void SetUp() override { makeDirs(); }
    void TearDown() override { removeDirs(); }
};

// RECORDED is one constant shared by the tests and its lambdas capture nothing, so they write to
// these two vectors. They outlive a single test: clear them before each close whose calls are
// checked.
std::vector<CloseStep> stepsShown;
std::vector<CloseProblemKind> problemsTold;

// The middle callback stays null. The closes that use this view have to get by without it.
const CloseView RECORDED = {
    [](CloseMode, CloseStep step) { stepsShown.push_back(step); },
    nullptr,
    [](const CloseProblem& problem) { problemsTold.push_back(problem.kind); },
};

TEST_F(PacketStepsTest, OpenConvertAndCloseWithoutAScreen) {
    ASSERT_TRUE(fixture::buildPacket(packet_session::threeConferences(), 1, download + "FIXTURE.QWK"));
    // A full copy of the screen cells, compared byte for byte at the end to show that no step drew
    // anything.
    const ScreenGrid before = console().grid;
    // A session of the test's own: the steps reach no other.
    Session session;
    refreshSession(session, config(), root);
    ASSERT_EQ(session.workDir, workDir());

    ASSERT_EQ(openPacket(session, download + "FIXTURE.QWK", OpenView{}), OPEN_OK);
    // A reference into the session, so the check after the close sees the updated flag and not a
    // copy from the time of the open.
    const PacketInfo& info = session.model.packet.info;
    EXPECT_TRUE(info.packetOpen);
    EXPECT_EQ(info.conferenceCount, 3);
    EXPECT_FALSE(packetInfo().packetOpen) << "the run's own session stays as it was";

    const ConvertResult converted = convertPacketText(session, nullptr);
    EXPECT_EQ(converted.outcome, CONVERT_DONE);
    // Only the sum is fixed: each of the three messages must be converted once, either as public
    // or as private.
    EXPECT_EQ(converted.publicMessages + converted.privateMessages, 3);

    // A reply file in the work directory is what gives the close something to save. It has to be
    // written while the packet is open and ends up as the only member of FIXTURE.REP.
    ASSERT_TRUE(fixture::writeFile(workDir() + "/FIXTURE.MSG", std::string(128, ' ')));
    stepsShown.clear();
    problemsTold.clear();
    EXPECT_EQ(closePacket(session, CLOSE_FULL, RECORDED), CLOSE_DONE);
    EXPECT_EQ(stepsShown, std::vector<CloseStep>{CLOSE_SAVING_REPLIES});
    EXPECT_TRUE(problemsTold.empty());
    EXPECT_EQ(listArchiveNames(reply + "FIXTURE.REP"), std::vector<std::string>{"FIXTURE.MSG"});
    EXPECT_FALSE(info.packetOpen);
    EXPECT_EQ(std::memcmp(&before, &console().grid, sizeof before), 0);
}

// The steps go by the session they are given, whatever the settings say:
// here its scope and a reply area that cannot be written.
TEST_F(PacketStepsTest, TheSessionGivenDecidesAndAReplyPacketThatCannotBeWrittenIsTold) {
    ASSERT_TRUE(fixture::buildPacket(packet_session::threeConferences(), 1, download + "FIXTURE.QWK"));
    Session session;
    refreshSession(session, config(), root);
    // Changed after the refresh, because a refresh copies these values from the settings again.
    // The settings still ask for all conferences, so a count of 2 instead of 3 shows that the
    // session's value was used.
    session.scope = SCOPE_YOUR_CONFERENCES;
    session.replyArea = root + "/missing/";
    ASSERT_EQ(openPacket(session, download + "FIXTURE.QWK", OpenView{}), OPEN_OK);
    const PacketInfo& info = session.model.packet.info;
    EXPECT_EQ(info.conferenceCount, 2) << "conference 1 has neither an index nor mail";
    ASSERT_TRUE(fixture::writeFile(workDir() + "/FIXTURE.MSG", std::string(128, ' ')));

    stepsShown.clear();
    problemsTold.clear();
    // A failed save must not cost the user the replies: the close reports the problem, leaves the
    // packet open and keeps FIXTURE.MSG, so it can be tried again.
    EXPECT_EQ(closePacket(session, CLOSE_FULL, RECORDED), CLOSE_REPLIES_KEPT);
    EXPECT_EQ(problemsTold, std::vector<CloseProblemKind>{CLOSE_REPLIES_NOT_SAVED});
    EXPECT_TRUE(info.packetOpen);  // the replies stay with the packet
    EXPECT_EQ(access((workDir() + "/FIXTURE.MSG").c_str(), F_OK), 0);
    EXPECT_EQ(closePacket(session, CLOSE_SAVE_REPLIES, CloseView{}), CLOSE_REPLIES_KEPT);  // nothing to show it on
    EXPECT_EQ(access((reply + "FIXTURE.REP").c_str(), F_OK), -1) << "the settings' reply area is not the session's";
}

// What each step of an open tells its view, in their order.
struct RecordedOpen {
    // The lambdas made by view() hold a pointer to this object, so it must stay in place for as
    // long as the view is in use.
    std::vector<std::string> told;
    // The answer given to the "append?" question. True continues the earlier replies.
    bool append = true;
    // The entries are matched to the members of OpenView by position, so their order must follow
    // that struct. Where a value is due, the comma operator records the call first and then
    // returns the answer. The wait entry reports success at once without waiting for anything.
    OpenView view() {
        return {
            CloseView{},
            [this](const std::string&) { told.push_back("foreign"); },
            [this](const std::string& name) { return told.push_back("status " + name), true; },
            [this](OpenResult failure, const ArchiveResult* why) {
                // The result is written as its number, with " why" added only when an archiver
                // result came along. OPEN_NO_CONTROL with a reason reads "fails 2 why".
                told.push_back("fails " + std::to_string(failure) + (why ? " why" : ""));
            },
            [this] { told.push_back("clears"); },
            [this] { return told.push_back("append?"), append; },
            [this](const ReplyOffer& offer) { told.push_back(offer.appended ? "appended" : "kept aside"); },
            [this] { told.push_back("facts"); },
            [this] { told.push_back("closes"); },
            [this] { told.push_back("unpack"); },
            [this] { told.push_back("abandoned"); },
            [this] { return told.push_back("wait"), ArchiveResult{true, ARCHIVE_OK, ""}; },
            [this](OpenProblemKind problem, const std::string&) {
                told.push_back("problem " + std::to_string(problem));
            },
        };
    }
};

TEST_F(PacketStepsTest, TheOpenTellsItsViewEachStepInItsOrder) {
    ASSERT_TRUE(fixture::buildPacket(packet_session::threeConferences(), 1, download + "FIXTURE.QWK"));
    Session session;
    refreshSession(session, config(), root);
    // A reply packet left by the last open is offered, and continued.
    ASSERT_EQ(openPacket(session, download + "FIXTURE.QWK", OpenView{}), OPEN_OK);
    // Closing with this file present leaves FIXTURE.REP in the reply area, which is what makes the
    // next open ask its question.
    ASSERT_TRUE(fixture::writeFile(workDir() + "/FIXTURE.MSG", std::string(128, ' ')));
    ASSERT_EQ(closePacket(session, CLOSE_FULL, CloseView{}), CLOSE_DONE);
    RecordedOpen recorded;
    ASSERT_EQ(openPacket(session, download + "FIXTURE.QWK", recorded.view()), OPEN_OK);
    // The status is cleared before the question is asked, and the view is closed before the wait
    // for the unpacking that was started near the beginning.
    EXPECT_EQ(recorded.told, (std::vector<std::string>{"status FIXTURE.QWK", "unpack", "clears", "append?", "appended",
                                                       "facts", "closes", "wait"}));
    EXPECT_EQ(access((workDir() + "/FIXTURE.MSG").c_str(), F_OK), 0);
    ASSERT_EQ(closePacket(session, CLOSE_FULL, CloseView{}), CLOSE_DONE);

    // A file that is no packet: the open stops, and nothing of it stays.
    ASSERT_TRUE(fixture::writeFile(download + "BROKEN.QWK", "not an archive"));
    recorded.told.clear();
    // Unpacking has already been announced when the failure is found, so it is abandoned where a
    // good open would wait for it. The view is closed in both cases.
    EXPECT_EQ(openPacket(session, download + "BROKEN.QWK", recorded.view()), OPEN_NO_CONTROL);
    EXPECT_EQ(recorded.told,
              (std::vector<std::string>{"status BROKEN.QWK", "unpack", "fails 2 why", "abandoned", "closes"}));
    EXPECT_FALSE(session.model.packet.info.packetOpen);
}

// The settings part is taken afresh, the work directory only while no
// packet is open; an empty reply area is the start-up directory.
TEST_F(PacketStepsTest, ARefreshKeepsTheOpenPacketsWorkDirectory) {
    Session session;
    refreshSession(session, config(), root);
    EXPECT_EQ(session.workDir, workDir());
    EXPECT_EQ(session.replyArea, reply);
    packet_session::copyInto(config().workDirName, "OTHERTMP");
    config().replyArea[0] = '\0';
    config().compression = COMPRESSION_PKZIP + 1;
    // Only the flag is set by hand, which is enough: the refresh goes by it when deciding whether
    // the work directory may change.
    session.model.packet.info.packetOpen = true;
    refreshSession(session, config(), root);
    // Moving the directory now would cut an open packet off from its unpacked files. The new name
    // OTHERTMP takes effect only at the refresh after the flag is cleared, while reply area and
    // archive kind change at once.
    EXPECT_EQ(session.workDir, workDir());
    EXPECT_EQ(session.replyArea, root + "/");
    EXPECT_EQ(session.replyKind, archiveKindForCompression(COMPRESSION_PKZIP + 1));
    session.model.packet.info.packetOpen = false;
    refreshSession(session, config(), root);
    EXPECT_EQ(session.workDir, root + "/OTHERTMP");
}

}  // namespace
