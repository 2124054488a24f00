/*
 * Checks the parser of HEADERS.DAT, a text whose sections are named by the hexadecimal byte offset
 * of a message header and hold that message's long fields. parseHeadersDat turns the whole text
 * into a map from offset to HeaderSection; parseHeaderSection reads the lines of one section and
 * tells whether they held a known key. The tests go from the fixture's own output through single
 * lines, broken names and varied spellings to sizes past the limits.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixture/fixture.h"
#include "qwk/headers_dat.h"

using namespace brindlex;

namespace {

using namespace std::string_literals;

TEST(HeadersDat, ReadsTheSectionsTheFixtureWritesInBothForms) {
    fixture::Packet packet;
    packet.conferences = {{1, "General"}};
    fixture::Message first;  // as boards write it: "Key: value"
    // With its line end a line takes 31 bytes, so 20 lines make 620, rounded up to five blocks of
    // 128. The header is block 2 and the text blocks 3 to 7; the next header is therefore block 8,
    // at 7 times 128.
    first.lines.assign(20, std::string(30, 'x'));  // five text blocks: the next header is at 0x380
    first.headerFields = {{"To", "A Long Recipient Name Of Forty Characters"}, {"Sender", "Someone"},
                          {"Subject", "Re: A subject far longer than the twenty-five of the header"},
                          {"Utf8", "true"}, {"Message-ID", "<12@board>"}, {"In-Reply-To", "<7@board>"},
                          {"WhenWritten", "20240101120000 0000"}};
    fixture::Message plain;  // no section
    fixture::Message third;
    third.headerForm = fixture::HeaderForm::Equals;
    third.headerFields = {{"from ", " Other Writer "}, {"UTF8", "False"}, {"Subject", "a: b=c"}};
    packet.messages = {first, plain, third};

    HeaderSections sections = parseHeadersDat(fixture::headersDat(packet));
    std::vector<uint32_t> blocks = fixture::headerBlocks(packet);
    ASSERT_EQ(sections.size(), 2u);
    // Block numbers count from 1 while the map is keyed by byte offset, hence the minus one: block
    // 2 lies at 128, the 0x80 looked up at the end of the test.
    const HeaderSection& a = sections.at(uint64_t(blocks[0] - 1) * 128);
    EXPECT_EQ(a.to, "A Long Recipient Name Of Forty Characters");
    EXPECT_EQ(a.from, "Someone");
    EXPECT_EQ(a.subject, "Re: A subject far longer than the twenty-five of the header");
    EXPECT_EQ(a.charset, CHARSET_UTF8);
    EXPECT_EQ(a.messageId, "<12@board>");
    EXPECT_EQ(a.inReplyTo, "<7@board>");
    EXPECT_EQ(sections.count(uint64_t(blocks[1] - 1) * 128), 0u);
    const HeaderSection& c = sections.at(uint64_t(blocks[2] - 1) * 128);
    EXPECT_EQ(c.from, "Other Writer");  // "From" and "Sender" both name the author; keys in any case
    EXPECT_EQ(c.subject, "a: b=c");     // the key ends at the first '=' or ':', the value keeps the rest
    EXPECT_EQ(c.charset, CHARSET_CP437);
    EXPECT_EQ(sections.count(0x80), 1u);
}

// One section's lines, as the writers and the broken files give them.
TEST(HeadersDat, ReadsEachLineOfASection) {
    const std::string thousand(1000, 'm');
    // The charset decides what counts as a control. C2 85 is one C1 character in UTF-8 and becomes
    // one blank, while in code page 437 both bytes are printable and stay. A no-break space, C2
    // A0, is no control and is not trimmed from the end either.
    struct Case {
        const char* name;
        // The row with control bytes needs its s suffix: it holds a NUL, at which a plain literal
        // turned into a string would end.
        std::string lines;
        HeaderSection expected;
    } cases[] = {
        {"both separators mixed", "To: A\r\nSubject=B: c\r\nFrom = D = E\r\n", {"A", "D = E", "B: c", "", "", CHARSET_UNMARKED}},
        {"blanks and tabs around key and value", " \tTo \t:\t  A B \t\r\n", {"A B", "", "", "", "", CHARSET_UNMARKED}},
        {"an empty value", "To:\r\nSubject=\r\nUtf8:\r\n", {"", "", "", "", "", CHARSET_UNMARKED}},
        {"duplicate keys: the first counts", "To: A\nTo: B\nUtf8: true\nUtf8: false\n", {"A", "", "", "", "", CHARSET_UTF8}},
        {"Utf8 neither true nor false", "To: A\nUtf8: maybe\n", {"A", "", "", "", "", CHARSET_UNMARKED}},
        {"CR-only line ends", "To: A\rSubject: B\rUtf8: false\r", {"A", "", "B", "", "", CHARSET_CP437}},
        {"comments and lines without a separator", "; To: x\nTo A\nSubject: s\n", {"", "", "s", "", "", CHARSET_UNMARKED}},
        {"a Message-ID of 1000 characters", "Message-ID: " + thousand + "\n", {"", "", "", thousand, "", CHARSET_UNMARKED}},
        {"a Message-ID longer than any field", "Message-ID: " + std::string(5000, 'm') + "\n",
         {"", "", "", std::string(LONG_FIELD_MOST, 'm'), "", CHARSET_UNMARKED}},
        {"control bytes become blanks", "Subject: a\x01" "b\x1B[2J\x7F" "c\x00" "d\nMessage-ID: <1\x08@x>\n"s,
         {"", "", "a b [2J c d", "<1 @x>", "", CHARSET_UNMARKED}},
        {"C1 controls in UTF-8", "Utf8: true\nTo: a\xC2\x85" "b\xC2\x9F" "c \xC2\xA0\n", {"a b c \xC2\xA0", "", "", "", "", CHARSET_UTF8}},
        {"code page 437 letters at 0x80-0x9F", "Utf8: false\nTo: \x80\x85\x9F\xC2\x85\n", {"\x80\x85\x9F\xC2\x85", "", "", "", "", CHARSET_CP437}},
    };
    for (const Case& c : cases) {
        HeaderSection got;
        // True even for the row whose values are empty: a known key is enough. The call after the
        // loop, with unknown keys and a line without a separator, gives false.
        EXPECT_TRUE(parseHeaderSection(c.lines, got)) << c.name;
        EXPECT_EQ(got.to, c.expected.to) << c.name;
        EXPECT_EQ(got.from, c.expected.from) << c.name;
        EXPECT_EQ(got.subject, c.expected.subject) << c.name;
        EXPECT_EQ(got.messageId, c.expected.messageId) << c.name;
        EXPECT_EQ(got.inReplyTo, c.expected.inReplyTo) << c.name;
        EXPECT_EQ(got.charset, c.expected.charset) << c.name;
    }
    HeaderSection none;
    EXPECT_FALSE(parseHeaderSection("WhenWritten: 20240101120000 0000\nConference: 1\nTo A\n", none));
}

// Bad input: each text keeps what can be read and drops the rest.
TEST(HeadersDat, DropsWhatCannotBeRead) {
    struct Case {
        const char* name;
        std::string text;
        // Counts the sections kept. An offset must be a nonzero multiple of 80 hexadecimal, so 81,
        // 0 and 40 are dropped, and sixteen digits are too many although that number would fit in
        // 64 bits. A bad name opens no section, but the good one before it stays.
        size_t sections;
    } cases[] = {
        {"offset of no header block", "[81]\nTo=x\n[0]\nTo=y\n[40]\nTo=z\n", 0},
        {"not hexadecimal", "[8g]\nTo=x\n[]\nTo=y\n[-80]\nTo=z\n", 0},
        {"too many digits", "[1000000000000080]\nTo=x\n", 0},
        {"keys before any section", "To=x\nSubject=y\n", 0},
        {"lines without '=' or ':'", "[80]\nTo x\nSubject\n", 0},
        {"unknown keys only", "[80]\nWhenWritten=20240101120000 0000\nConference: 1\n", 0},
        {"unclosed section name", "[80\nTo=x\n", 0},
        {"a key after a bad section", "[80]\nTo=x\n[zz]\nSubject=y\n", 1},
        {"NUL and high bytes", std::string("[80]\n\0\xFF\xFE=\x01\nTo=x", 15), 1},
        {"CR LF and blanks", "  [ 80 ]  \r\n  To = x  \r\n", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(parseHeadersDat(c.text).size(), c.sections) << c.name;
    EXPECT_EQ(parseHeadersDat("[80]\nTo=x\n[zz]\nTo=y\n").at(0x80).to, "x");
}

// The names and line ends of a whole file as writers give them.
TEST(HeadersDat, FindsSectionsByAnyFormOfTheirName) {
    struct Case {
        const char* name;
        std::string text;
        uint64_t offset;
        const char* to;
    } cases[] = {
        {"leading zeros", "[00000080]\r\nTo: a\r\n", 0x80, "a"},
        {"upper case", "[1A80]\r\nTo: b\r\n", 0x1a80, "b"},
        {"mixed case", "[1a8A80]\r\nTo: c\r\n", 0x1a8a80, "c"},
        {"byte-order mark first", "\xEF\xBB\xBF[80]\r\nTo: d\r\n", 0x80, "d"},
        {"CR-only line ends", "[80]\rTo: e\r[100]\rTo: f\r", 0x100, "f"},
        {"duplicate sections: the first counts", "[80]\nTo: g\n[080]\nTo: h\nSubject: s\n", 0x80, "g"},
    };
    for (const Case& c : cases) {
        HeaderSections sections = parseHeadersDat(c.text);
        ASSERT_EQ(sections.count(c.offset), 1u) << c.name;
        EXPECT_EQ(sections.at(c.offset).to, c.to) << c.name;
        // Matters for the repeated section: [80] and [080] are the same offset, and the Subject of
        // the second is not merged into the first.
        EXPECT_EQ(sections.at(c.offset).subject, "") << c.name;
    }
}

TEST(HeadersDat, BoundsHugeValuesAndFiles) {
    HeaderSections one = parseHeadersDat("[80]\nSubject=" + std::string(10000, 's') + "\nTo=x\n");
    EXPECT_EQ(one.at(0x80).subject.size(), LONG_FIELD_MOST);
    EXPECT_EQ(one.at(0x80).to, "x");

    std::string garbage;
    garbage.reserve(10u << 20);
    // A fixed seed gives the same ten mebibytes on every run. The bytes come from bits 16 to 23,
    // as the low bits of such a generator repeat after short cycles.
    uint32_t seed = 12345;
    while (garbage.size() < (10u << 20)) {
        seed = seed * 1103515245 + 12345;
        garbage += char(seed >> 16);
    }
    parseHeadersDat(garbage);  // no crash, bounded

    std::string many;
    // Each k names a block of its own (80, 100, 180 and so on), so no section is lost as a
    // duplicate and the ten surplus ones fall to the limit alone.
    for (unsigned long long k = 1; k <= HEADERS_SECTIONS_MOST + 10; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "[%llx]\nTo=x\n", k * 0x80);
        many += name;
    }
    EXPECT_EQ(parseHeadersDat(many).size(), HEADERS_SECTIONS_MOST);
}

}  // namespace
