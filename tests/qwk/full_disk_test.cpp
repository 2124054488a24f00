// A disk that fills up while a packet is unpacked is named as full, with
// every archiver, whichever member did not fit. Skipped where no file
// system can be mounted.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fixture/fixture.h"
#include "qwk/archiver.h"
#include "qwk/screens/session_access.h"

using namespace brindlex;

namespace {

// Bytes no archiver can make smaller.
std::string noise(size_t size) {
    std::string bytes(size, '\0');
    uint32_t seed = 2024;
    for (char& byte : bytes) byte = char((seed = seed * 1103515245u + 12345u) >> 24);
    return bytes;
}

struct UnpackFullDiskTest : ::testing::Test {
    std::string root, full, work;
    bool mounted = false;
    void SetUp() override {
        root = fixture::makeTempDir("brx-fulldisk");
        full = root + "/full";
        work = full + "/BRDXTEMP";
        mkdir(full.c_str(), 0700);
        mounted = std::system(("mount -t tmpfs -o size=128k tmpfs '" + full + "' 2>/dev/null").c_str()) == 0;
        if (!mounted) GTEST_SKIP() << "cannot mount a small file system here";
        mkdir(work.c_str(), 0700);
    }
    void TearDown() override {
        abandonMessages(packetModel().files);
        if (mounted) std::system(("umount '" + full + "'").c_str());
        fixture::removeAll(root);
    }
    // A packet whose big member (MESSAGES.DAT or another) does not fit.
    std::string packetWithBig(int compression, const std::string& bigName) {
        const std::string made = root + "/made";
        mkdir(made.c_str(), 0700);
        fixture::writeFile(made + "/CONTROL.DAT", "BBS\r\n");
        fixture::writeFile(made + "/MESSAGES.DAT", bigName == "MESSAGES.DAT" ? noise(400 * 1024) : "small");
        fixture::writeFile(made + "/NEWS", bigName == "NEWS" ? noise(400 * 1024) : "small");
        const std::string packet = root + "/BIG" + std::to_string(compression) + bigName + ".QWK";
        EXPECT_TRUE(fixture::packFiles(compression, made, {"CONTROL.DAT", "MESSAGES.DAT", "NEWS"}, packet));
        fixture::removeAll(made);
        return packet;
    }
};

}  // namespace

TEST_F(UnpackFullDiskTest, AFullDiskIsNamedWhicheverMemberDoesNotFit) {
    for (int compression : {1, 2, 3}) {
        SCOPED_TRACE(compression);
        const std::string news = packetWithBig(compression, "NEWS");
        ArchiveResult first = unpackPacket(packetModel().files, news, work);
        EXPECT_FALSE(first.ok);
        EXPECT_NE(first.reason.find("the disk is full"), std::string::npos) << first.reason;
        abandonMessages(packetModel().files);

        // MESSAGES.DAT unpacks beside the small members: whichever finds the
        // disk full first tells it.
        const std::string messages = packetWithBig(compression, "MESSAGES.DAT");
        ArchiveResult second = unpackPacket(packetModel().files, messages, work);
        if (second.ok) second = waitForMessages(packetModel().files);
        EXPECT_FALSE(second.ok);
        EXPECT_NE(second.reason.find("the disk is full"), std::string::npos) << second.reason;
        fixture::removeAll(work);
        mkdir(work.c_str(), 0700);
    }
}
