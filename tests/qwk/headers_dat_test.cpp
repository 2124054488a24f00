#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixture/fixture.h"
#include "qwk/headers_dat.h"

namespace {

TEST(HeadersDat, ReadsTheSectionsTheFixtureWrites) {
    fixture::Packet packet;
    packet.conferences = {{1, "General"}};
    fixture::Message first;
    first.lines.assign(20, std::string(30, 'x'));  // five text blocks: the next header is at 0x380
    first.headerLines = {"To=A Long Recipient Name Of Forty Characters", "Sender=Someone",
                         "Subject=A subject far longer than the twenty-five of the header", "Utf8=true"};
    fixture::Message plain;  // no section
    fixture::Message third;
    third.headerLines = {"from = Other Writer ", "UTF8=False"};
    packet.messages = {first, plain, third};

    HeaderSections sections = parseHeadersDat(fixture::headersDat(packet));
    std::vector<uint32_t> blocks = fixture::headerBlocks(packet);
    ASSERT_EQ(sections.size(), 2u);
    const HeaderSection& a = sections.at(uint64_t(blocks[0] - 1) * 128);
    EXPECT_EQ(a.to, "A Long Recipient Name Of Forty Characters");
    EXPECT_EQ(a.from, "Someone");
    EXPECT_EQ(a.subject, "A subject far longer than the twenty-five of the header");
    EXPECT_EQ(a.charset, CHARSET_UTF8);
    EXPECT_EQ(sections.count(uint64_t(blocks[1] - 1) * 128), 0u);
    const HeaderSection& c = sections.at(uint64_t(blocks[2] - 1) * 128);
    EXPECT_EQ(c.from, "Other Writer");  // "From" and "Sender" both name the author; keys in any case
    EXPECT_EQ(c.charset, CHARSET_CP437);
    EXPECT_EQ(sections.count(0x80), 1u);
}

// Bad input: each text keeps what can be read and drops the rest.
TEST(HeadersDat, DropsWhatCannotBeRead) {
    struct Case {
        const char* name;
        std::string text;
        size_t sections;
    } cases[] = {
        {"offset of no header block", "[81]\nTo=x\n[0]\nTo=y\n[40]\nTo=z\n", 0},
        {"not hexadecimal", "[8g]\nTo=x\n[]\nTo=y\n[-80]\nTo=z\n", 0},
        {"too many digits", "[0000000000000080]\nTo=x\n", 0},
        {"keys before any section", "To=x\nSubject=y\n", 0},
        {"lines without '='", "[80]\nTo x\nSubject\n", 0},
        {"unknown keys only", "[80]\nMessage-ID=<1@x>\nWhenWritten=20240101120000 0000\n", 0},
        {"unclosed section name", "[80\nTo=x\n", 0},
        {"a key after a bad section", "[80]\nTo=x\n[zz]\nSubject=y\n", 1},
        {"NUL and high bytes", std::string("[80]\n\0\xFF\xFE=\x01\nTo=x", 15), 1},
        {"CR LF and blanks", "  [ 80 ]  \r\n  To = x  \r\n", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(parseHeadersDat(c.text).size(), c.sections) << c.name;
    EXPECT_EQ(parseHeadersDat("[80]\nTo=x\n[zz]\nTo=y\n").at(0x80).to, "x");
}

TEST(HeadersDat, BoundsHugeValuesAndFiles) {
    HeaderSections one = parseHeadersDat("[80]\nSubject=" + std::string(10000, 's') + "\nTo=x\n");
    EXPECT_EQ(one.at(0x80).subject.size(), LONG_FIELD_MOST);
    EXPECT_EQ(one.at(0x80).to, "x");

    std::string garbage;
    garbage.reserve(10u << 20);
    uint32_t seed = 12345;
    while (garbage.size() < (10u << 20)) {
        seed = seed * 1103515245 + 12345;
        garbage += char(seed >> 16);
    }
    parseHeadersDat(garbage);  // no crash, bounded

    std::string many;
    for (unsigned long long k = 1; k <= HEADERS_SECTIONS_MOST + 10; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "[%llx]\nTo=x\n", k * 0x80);
        many += name;
    }
    EXPECT_EQ(parseHeadersDat(many).size(), HEADERS_SECTIONS_MOST);
}

}  // namespace
