// HEADERS.DAT held as an index of its sections: the places found in the
// file's bytes (in pieces as the packet code reads them) and the sections
// of the open packet read through them, past the old fixed limits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "fixture/fixture.h"
#include "qwk/headers_index.h"
#include "qwk/member_file.h"
#include "qwk/packet_messages.h"
#include "qwk/screens/session_access.h"
#include "support/work_dir.h"

using namespace brindlex;

namespace {

std::vector<SectionPlace> placesOf(const std::string& text, uint64_t messageBlocks, size_t piece) {
    return indexSections(text.size(), messageBlocks, piece,
                         [&text](uint64_t offset, size_t size) { return std::string_view(text).substr(offset, size); });
}

TEST(HeadersIndex, FindsTheSameSectionsInAnyPieces) {
    const std::string text = "\xEF\xBB\xBF[80]\r\nTo: a\r\nSubject: [not a name]\r\n  [100]\nTo=b\n[zz]\nTo=c\n"
                             "[80]\nTo=second\n[5000]\nTo=beyond\n\r[0180]\rTo=d\r";
    for (size_t piece : {size_t{24}, size_t{31}, text.size()}) {
        SCOPED_TRACE(piece);
        std::vector<SectionPlace> places = placesOf(text, 4, piece);
        ASSERT_EQ(places.size(), 3u);
        // Block 2 from its first name; 3 after the blanks; 4 with leading
        // zeros and CR line ends; [5000] names no block of the file.
        EXPECT_EQ(places[0].block, 2u);
        EXPECT_EQ(text.substr(places[0].start, 5), "To: a");
        EXPECT_EQ(places[1].block, 3u);
        EXPECT_EQ(text.substr(places[1].start, 4), "To=b");
        EXPECT_EQ(places[2].block, 4u);
        EXPECT_EQ(text.substr(places[2].start, 4), "To=d");
    }
    // A line longer than a piece is no name, nor is a '[' inside it.
    EXPECT_EQ(placesOf("[80]\nTo: a " + std::string(40, 'x') + "\n[100]\nTo=b\n", 3, 16).size(), 2u);
    EXPECT_EQ(placesOf("[80]\nTo: " + std::string(20, 'x') + "[100]x\nTo=b\n", 3, 16).size(), 1u);
    // A name ending the file without a line end: its section is empty.
    ASSERT_EQ(placesOf("[80]", 2, 64).size(), 1u);
    EXPECT_EQ(placesOf("[80]", 2, 64)[0].start, 4u);
    // A section's lines end at the next name of any kind.
    EXPECT_EQ(sectionLines("To=b\n[zz]\nTo=c\n"), "To=b\n");
    EXPECT_EQ(sectionLines("To=b\nSubject: [x]\n"), "To=b\nSubject: [x]\n");
}

struct HeldHeaders : testing::Test {
    std::string dir, previous;
    void SetUp() override {
        char here[4096];
        previous = getcwd(here, sizeof here) ? here : "/";
        dir = fixture::makeTempDir("brx-headers");
        ASSERT_EQ(chdir(dir.c_str()), 0);
        useAsWorkDirectory(dir);
        releaseMessagesFile(packetModel().files);
        forgetPacketMessages(packetModel().files);
    }
    void TearDown() override {
        releaseMessagesFile(packetModel().files);
        forgetPacketMessages(packetModel().files);
        if (chdir(previous.c_str()) != 0) std::perror("chdir");
        fixture::removeAll(dir);
    }
    // A file of that size, holding the pieces at their offsets; the rest a
    // hole, so a large file costs no disk.
    static void writeSparse(const char* name, uint64_t size, const std::vector<std::pair<uint64_t, std::string>>& pieces) {
        FILE* file = std::fopen(name, "wb");
        ASSERT_NE(file, nullptr);
        for (const auto& [offset, bytes] : pieces) {
            ASSERT_EQ(fseeko(file, static_cast<off_t>(offset), SEEK_SET), 0);
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        }
        ASSERT_EQ(ftruncate(fileno(file), static_cast<off_t>(size)), 0);
        std::fclose(file);
    }
    static std::string toOf(uint32_t block) {
        const HeaderSection* section = headerSectionOf(packetSession(), block);
        return section ? section->to : "(none)";
    }
};

// Every section of a packet of more than 100,000 messages is found.
TEST_F(HeldHeaders, SectionsPastAHundredThousand) {
    const uint32_t messages = 100010;
    writeSparse("MESSAGES.DAT", uint64_t(messages + 1) * 128, {});
    std::string text;
    char name[32];
    for (uint32_t m = 1; m <= messages; ++m) {
        std::snprintf(name, sizeof name, "[%x]\r\nTo: ", m * 128);
        text += name + std::to_string(m) + "\r\n";
    }
    fixture::writeFile("HEADERS.DAT", text);
    EXPECT_EQ(toOf(2), "1");
    EXPECT_EQ(toOf(messages + 1), std::to_string(messages));
    EXPECT_EQ(toOf(100001), "100000");
    EXPECT_EQ(toOf(messages + 2), "(none)");
}

// A HEADERS.DAT of 1 GB beside a 3 MB MESSAGES.DAT is read as far as 16
// times MESSAGES.DAT: a section 40 MB in (past a fixed 32 MB) is found,
// one near the end of the file is not, and neither costs its size.
TEST_F(HeldHeaders, AGigabyteFileIsReadAsFarAsMessagesDatAllows) {
    writeSparse("MESSAGES.DAT", 3 * 1024 * 1024, {});
    const uint64_t mb = 1024 * 1024;
    writeSparse("HEADERS.DAT", 1024 * mb,
                {{0, "[80]\nTo=first\n"}, {40 * mb, "\n[100]\nTo=past 32 MB\n"}, {1000 * mb, "\n[180]\nTo=too far\n"}});
    EXPECT_EQ(toOf(2), "first");
    EXPECT_EQ(toOf(3), "past 32 MB");
    EXPECT_EQ(toOf(4), "(none)");
}

}  // namespace
