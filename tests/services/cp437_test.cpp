#include "services/cp437.h"

#include <gtest/gtest.h>

#include <string>

using namespace brindlex;

namespace {

struct GlyphCase {
    uint8_t byte;
    const char* utf8;
    char lookAlike;
};

TEST(Cp437, GlyphsOfTheWholeCodePage) {
    const GlyphCase cases[] = {
        {0x00, " ", ' '},           {0x01, "\u263A", 'o'},  {0x10, "\u25BA", '>'},  {0x11, "\u25C4", '<'},
        {0x18, "\u2191", '^'},      {0x1B, "\u2190", '<'},  {0x41, "A", 'A'},       {0x7F, "\u2302", '^'},
        {0x82, "\u00E9", 'e'},      {0x9E, "\u20A7", 'P'},  {0xB0, "\u2591", '#'},  {0xB3, "\u2502", '|'},
        {0xC4, "\u2500", '-'},      {0xC9, "\u2554", '+'},  {0xCD, "\u2550", '='},  {0xDB, "\u2588", '#'},
        {0xE1, "\u00DF", 'B'},      {0xE6, "\u00B5", 'u'},  {0xFE, "\u25A0", '#'},  {0xFF, "\u00A0", ' '},
    };
    for (const GlyphCase& c : cases) {
        EXPECT_EQ(std::string(cp437Glyph(c.byte)), c.utf8) << "byte " << int(c.byte);
        EXPECT_EQ(cp437LookAlike(c.byte), c.lookAlike) << "byte " << int(c.byte);
    }
}

// No byte of the grid may reach the terminal as a control character.
TEST(Cp437, EveryGlyphIsPrintable) {
    for (int byte = 0; byte < 256; ++byte) {
        std::string glyph(cp437Glyph(static_cast<uint8_t>(byte)));
        ASSERT_FALSE(glyph.empty()) << byte;
        for (unsigned char part : glyph) EXPECT_TRUE(part >= 0x20 && part != 0x7F) << "byte " << byte;
        unsigned char alike = static_cast<unsigned char>(cp437LookAlike(static_cast<uint8_t>(byte)));
        EXPECT_TRUE(alike >= 0x20 && alike < 0x7F) << "byte " << byte;
    }
}

uint32_t codePointOf(const std::string& utf8) {
    auto lead = static_cast<unsigned char>(utf8[0]);
    if (lead < 0x80) return lead;
    int extra = static_cast<int>(utf8.size()) - 1;
    uint32_t value = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) value = value << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    return value;
}

TEST(Cp437, ReverseMapFindsEveryByteFromItsGlyph) {
    for (int byte = 1; byte < 256; ++byte)
        EXPECT_EQ(cp437FromCodePoint(codePointOf(std::string(cp437Glyph(static_cast<uint8_t>(byte))))), byte);
    EXPECT_EQ(cp437FromCodePoint(' '), 0x20);  // not the blank of 0x00
    EXPECT_EQ(cp437FromCodePoint(0x20AC), -1);  // the euro sign is not in the code page
    EXPECT_EQ(cp437FromCodePoint(0x00C0), -1);  // nor a capital A with grave
}

}  // namespace

// Text goes to the user's editor as UTF-8 and comes back as code page 437.
TEST(Cp437EditorText, RoundTripsAndMapsWhatItCan) {
    struct Case {
        std::string cp437;
        std::string utf8;
    } cases[] = {
        {"plain ASCII\r\n\t\x1A", "plain ASCII\r\n\t\x1A"},
        {"\xC9\xCD\xBB caf\x82", "╔═╗ café"},
        {"\xAE\xAF \xF9", "«» ∙"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437ToUtf8(c.cp437), c.utf8) << c.utf8;
        EXPECT_EQ(utf8ToCp437(c.utf8), c.cp437) << c.utf8;
    }
    // A character the code page lacks becomes '?'; bytes that are not UTF-8
    // (an editor that saved Latin-1) and a cut sequence stay as they were.
    EXPECT_EQ(utf8ToCp437("€ and ✓"), "? and ?");
    EXPECT_EQ(utf8ToCp437("caf\xE9!"), "caf\xE9!");
    EXPECT_EQ(utf8ToCp437("end\xE2\x95"), "end\xE2\x95");
}

// What a UTF-8 reply is decided by, and how its code page 437 lines (a
// tag line, lines an editor left) are brought to UTF-8.
TEST(Cp437EditorText, CharactersTheCodePageLacksAndLinesToUtf8) {
    struct Case {
        std::string text;
        size_t lacking;
        std::string utf8;
    } cases[] = {
        {"plain ASCII\n", 0, "plain ASCII\n"},
        {"caf\xC3\xA9 \xE2\x95\x94 \xCF\x80", 0, "caf\xC3\xA9 \xE2\x95\x94 \xCF\x80"},  // é ╔ π: all in the code page
        {"\xD0\x9F\xD1\x80 \xE2\x80\x9Cq\xE2\x80\x9D \xF0\x9F\x98\x80", 5, "\xD0\x9F\xD1\x80 \xE2\x80\x9Cq\xE2\x80\x9D \xF0\x9F\x98\x80"},
        {"\xE2\x98\xBA", 1, "\xE2\x98\xBA"},  // ☺ lives on byte 0x01, which utf8ToCp437 never gives
        {"\xEF\xBB\xBF" "bom", 0, "\xEF\xBB\xBF" "bom"},
        {"\xD0\x9F\n\xC9\xCD caf\x82\n", 1, "\xD0\x9F\n\xE2\x95\x94\xE2\x95\x90 caf\xC3\xA9\n"},  // a code page 437 line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(charactersCp437Lacks(c.text), c.lacking) << c.text;
        EXPECT_EQ(cp437LinesToUtf8(c.text), c.utf8) << c.text;
    }
}

// Text is taken for UTF-8 only when it is valid throughout and holds a
// multi-byte character; overlong forms, surrogates and cut sequences are not.
TEST(Cp437EditorText, Utf8InPracticeAndLineByLine) {
    struct Case {
        std::string text;
        bool utf8;
    } cases[] = {
        {"caf\xC3\xA9", true},      {"plain ASCII", false},     {"caf\x82", false},
        {"\xC0\xAF", false},        {"\xE0\x80\xAF", false},    {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false}, {"\xE2\x95\x94\xE2\x95", false}, {"\xF0\x9F\x98\x80", true},
    };
    for (const Case& c : cases) EXPECT_EQ(isUtf8InPractice(c.text), c.utf8) << c.text;
    // The code page's frame and accents stay where the editor left them.
    EXPECT_EQ(utf8LinesToCp437("SS> Caf\x82\r\nCaf\xC3\xA9 \xCF\x80\r\n\xC9\xCD\xBB"),
              "SS> Caf\x82\r\nCaf\x82 \xE3\r\n\xC9\xCD\xBB");
    EXPECT_EQ(utf8ToCp437("\xEF\xBB\xBFHello"), "Hello");
}
