/*
 * Feeds CONTROL.DAT texts to the parser and checks the packet details, the conference list and the
 * status that come back. Most tests start from the same eleven header lines, change one or append
 * a conference list and closing file names, and join them into DOS text. The parser fills two
 * results, the packet info and the conferences, and a filter can drop conferences as they are
 * read. One test reads a real file from disk, and the last covers the line splitter on its own.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fixture/fixture.h"
#include "qwk/control_file.h"

using namespace brindlex;

namespace {

// Ends each line with CR LF, the last one included, so an empty string in the list becomes an
// empty line.
std::string controlText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The eleven fixed lines in front of the conference list. The last holds the highest conference
// position counted from zero, so "2" declares three conferences.
std::vector<std::string> headerLines() {
    return {"My Board", "Springfield", "555-1234", "Sam Sysop , Sysop", "12345,MYBBS", "01-31-1995,13:45:10",
            "JOHN DOE", "", "0", "0", "2"};
}

struct Parsed {
    PacketInfo info{};
    ControlConferences conferences{};
    ControlStatus status;
};

// Without a filter, every conference with a number in range is kept.
Parsed parse(const std::string& text, const KeepConference& keep = nullptr) {
    Parsed parsed;
    parsed.status = parseControlText(text, parsed.info, parsed.conferences, keep);
    return parsed;
}

TEST(ControlFile, ReadsTheHeaderLines) {
    std::vector<std::string> lines = headerLines();
    lines.insert(lines.end(), {"0", "Main", "1", "  General Chat Room", "HELLO", "NEWS", "GOODBYE"});
    Parsed p = parse(controlText(lines));
    ASSERT_EQ(p.status, CONTROL_OK);
    EXPECT_STREQ(p.info.bbsName, "My Board");
    EXPECT_STREQ(p.info.bbsLocation, "Springfield");
    EXPECT_STREQ(p.info.bbsPhone, "555-1234");
    EXPECT_STREQ(p.info.sysopName, "Sam Sysop");
    EXPECT_STREQ(p.info.bbsId, "MYBBS");
    EXPECT_STREQ(p.info.packetDate, "01-31-1995");
    EXPECT_STREQ(p.info.packetTime, "13:45:10");
    EXPECT_STREQ(p.info.userName, "JOHN DOE");
    EXPECT_EQ(p.info.declaredConferences, 3);
    ASSERT_EQ(p.conferences.entries.size(), 2u);
    EXPECT_EQ(p.conferences.entries[0].number, 0);
    EXPECT_EQ(p.conferences.entries[0].name, "Main");
    // whole, the leading blanks skipped
    EXPECT_EQ(p.conferences.entries[1].name, "General Chat Room");
    EXPECT_STREQ(p.info.welcomeFile, "HELLO");
    EXPECT_STREQ(p.info.newsFile, "NEWS");
    EXPECT_STREQ(p.info.goodbyeFile, "GOODBYE");
}

TEST(ControlFile, LineRules) {
    // Takes the line number counted from 1 and replaces that one header line, so each check below
    // differs from the standard header in a single place.
    auto withLine = [](int line, const std::string& text) {
        std::vector<std::string> lines = headerLines();
        lines[size_t(line - 1)] = text;
        return parse(controlText(lines));
    };
    EXPECT_STREQ(withLine(5, "12345").info.bbsId, "");
    // The id is all that follows the first comma; later commas belong to it.
    EXPECT_STREQ(withLine(5, "1,A,B").info.bbsId, "A,B");
    EXPECT_STREQ(withLine(5, "1,../X/Y").info.bbsId, "_._X_Y");  // never a path, never hidden
    // Cut to eight characters, the length of a DOS file name.
    EXPECT_STREQ(withLine(5, "1,LONGBOARDNAME").info.bbsId, "LONGBOAR");
    EXPECT_STREQ(withLine(2, "   \t").info.bbsLocation, "Not provided.");
    EXPECT_STREQ(withLine(4, "No Comma Sysop   ").info.sysopName, "No Comma Sysop");
    EXPECT_STREQ(withLine(6, "01-31-1995").info.packetTime, "");
    EXPECT_STREQ(withLine(7, std::string(40, 'U')).info.userName, std::string(25, 'U').c_str());
    // Text that is no number counts as 0, and 0 + 1 gives 1. The huge number on the next line
    // stops at 32767 instead of wrapping.
    EXPECT_EQ(withLine(11, "garbage").info.declaredConferences, 1);
    EXPECT_EQ(withLine(11, "99999999999").info.declaredConferences, INT16_MAX);
}

// The list ends at the first line that does not start with a number where one is expected, and
// that line is taken as the welcome file. An empty line ends it too, leaving the welcome name
// empty.
TEST(ControlFile, ConferenceListEnds) {
    struct Case {
        std::vector<std::string> tail;
        int conferences;
        const char* welcome;
    } cases[] = {
        {{"0", "Main", "HELLO", "NEWS"}, 1, "HELLO"},
        {{"0", "Main", "", "NEWS"}, 1, ""},
        {{"0", "Main"}, 1, ""},
        // -3 converts, so the list goes on, but no header can hold it
        {{" -3", "Signed", "+4", "Plus", "4x", "Digits first", "WELCOME"}, 2, "WELCOME"},
        {{}, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = headerLines();
        lines.insert(lines.end(), c.tail.begin(), c.tail.end());
        Parsed p = parse(controlText(lines));
        EXPECT_EQ(p.status, CONTROL_OK);
        EXPECT_EQ(p.conferences.entries.size(), size_t(c.conferences)) << c.welcome;
        EXPECT_STREQ(p.info.welcomeFile, c.welcome);
    }
    std::vector<std::string> lines = headerLines();
    // A number with no name line after it is the one ending treated as corrupted.
    lines.insert(lines.end(), {"0", "Main", "1"});
    EXPECT_EQ(parse(controlText(lines)).status, CONTROL_CORRUPTED);
}

TEST(ControlFile, ShortAndOverlongFiles) {
    Parsed shortFile = parse("Only a name\r\n");
    EXPECT_EQ(shortFile.status, CONTROL_OK);
    EXPECT_STREQ(shortFile.info.bbsName, "Only a name");
    EXPECT_STREQ(shortFile.info.bbsLocation, "Not provided.");
    EXPECT_TRUE(shortFile.conferences.entries.empty());
    EXPECT_EQ(parse("").status, CONTROL_OK);

    // The rest of an over-long line is skipped, not taken as the next line.
    std::vector<std::string> lines = headerLines();
    lines[0] = std::string(300, 'B');
    lines.insert(lines.end(), {"7", std::string(200, 'N'), "HELLO"});
    Parsed p = parse(controlText(lines));
    // 79 of the 300 characters are kept. Had the rest been read as further lines, conference 7
    // below would not be found in its place.
    EXPECT_EQ(std::strlen(p.info.bbsName), 79u);
    ASSERT_EQ(p.conferences.entries.size(), 1u);
    EXPECT_EQ(p.conferences.entries[0].number, 7);
    EXPECT_EQ(p.conferences.entries[0].name.size(), 127u);  // as long as the line
    EXPECT_STREQ(p.info.welcomeFile, "HELLO");

    // Ctrl-Z ends a DOS text file; bare line feeds work as well.
    Parsed dos = parse("Board\nPlace\x1AIgnored\n");
    EXPECT_STREQ(dos.info.bbsLocation, "Place");
}

TEST(ControlFile, KeepsEveryConferenceOfTheSixteenBitRange) {
    std::vector<std::string> lines = headerLines();
    // Numbers 0 to 65535, 65536 pairs in all, so a count or index held in 16 bits would wrap and
    // fail here.
    for (int n = 0; n <= 65535; ++n) lines.insert(lines.end(), {std::to_string(n), "Conf " + std::to_string(n)});
    lines.push_back("HELLO");
    Parsed all = parse(controlText(lines));
    ASSERT_EQ(all.conferences.entries.size(), 65536u);
    EXPECT_EQ(all.conferences.listed, 65536);
    EXPECT_EQ(all.conferences.entries[65535].number, 65535);
    EXPECT_EQ(all.conferences.entries[65535].name, "Conf 65535");
    EXPECT_STREQ(all.info.welcomeFile, "HELLO");

    // The filter keeps the odd numbers, half of the list. Dropped ones leave no gap: entry 32767
    // is number 2 * 32767 + 1 = 65535.
    Parsed odd = parse(controlText(lines), [](int number) { return number % 2 == 1; });
    EXPECT_EQ(odd.conferences.entries.size(), 32768u);
    EXPECT_EQ(odd.conferences.dropped, 32768);
    EXPECT_EQ(odd.conferences.entries[32767].number, 65535);
}

TEST(ControlFile, ConferenceNumbersSpanTheHeadersSixteenBits) {
    std::vector<std::string> lines = headerLines();
    lines.insert(lines.end(), {"32768", "Above", "65535", "Top", "65536", "Too big", "-3", "Negative", "7", "Last",
                               "HELLO"});
    Parsed p = parse(controlText(lines));
    ASSERT_EQ(p.conferences.entries.size(), 3u);
    EXPECT_EQ(p.conferences.entries[0].number, 32768);
    EXPECT_EQ(p.conferences.entries[1].number, 65535);
    EXPECT_EQ(p.conferences.entries[2].number, 7);
    // Numbers 65536 and -3 are out of range. They count as listed and as dropped but do not end
    // the list, so number 7 after them is still read: 5 listed, 2 dropped, 3 kept.
    EXPECT_EQ(p.conferences.listed, 5);
    EXPECT_EQ(p.conferences.dropped, 2);
    EXPECT_STREQ(p.info.welcomeFile, "HELLO");
}

TEST(ControlFile, ReadsTheFixtureFileAndReportsAMissingOne) {
    fixture::Packet packet = fixture::samplePacket();
    std::string dir = fixture::makeTempDir();
    fixture::writeFile(dir + "/CONTROL.DAT", fixture::controlDat(packet));
    PacketInfo info{};
    ControlConferences conferences{};
    ASSERT_EQ(readControlFile(dir + "/CONTROL.DAT", info, conferences), CONTROL_OK);
    EXPECT_STREQ(info.bbsId, packet.bbsId.c_str());
    EXPECT_STREQ(info.sysopName, packet.sysopName.c_str());
    ASSERT_EQ(conferences.entries.size(), packet.conferences.size());
    // The place in the list and the conference number are different things: the fourth entry is
    // conference 5.
    EXPECT_EQ(conferences.entries[3].number, 5);
    EXPECT_EQ(conferences.entries[3].name, "For Sale");
    EXPECT_STREQ(info.goodbyeFile, "GOODBYE");
    EXPECT_EQ(readControlFile(dir + "/NONE.DAT", info, conferences), CONTROL_MISSING);
    fixture::removeAll(dir);
}

// The limit of 79 cuts the 100-character line and discards its tail. Trailing blanks survive the
// split, since removing them is left to trimTrailingSpace, and a last line without a line end
// still counts.
TEST(DosTextLines, CutsLinesAndKeepsInnerSpace) {
    std::vector<std::string> lines = splitDosTextLines("DOOR=LAKOTA  \r\n" + std::string(100, 'x') + "\r\nlast", 79);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "DOOR=LAKOTA  ");
    EXPECT_EQ(lines[1].size(), 79u);
    EXPECT_EQ(lines[2], "last");
    EXPECT_EQ(trimTrailingSpace("name \t\r\n"), "name");
}

}  // namespace
