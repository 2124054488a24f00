/*
 * Tests the message search on two levels. The first builds a message from a header, a body and
 * perhaps a HEADERS.DAT section, decodes it and asks whether the typed pattern shows; along the
 * way it checks that the quick scan of the raw bytes does not miss what the screen shows. The
 * second calls the parts alone: the making of the pattern, the finding of its places and the raw
 * scan.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "qwk/long_fields.h"
#include "qwk/message_text.h"
#include "qwk/text_search.h"

using namespace brindlex;

namespace {

QwkHeader headerWith(const char* from, const char* to, const char* subject) {
    QwkHeader header;
    // Blanks fill the whole struct first, so short names end in padding and no field is left
    // unset.
    std::memset(&header, ' ', sizeof header);
    std::memcpy(header.fromName, from, std::min(std::strlen(from), sizeof header.fromName));
    std::memcpy(header.toName, to, std::min(std::strlen(to), sizeof header.toName));
    std::memcpy(header.subject, subject, std::min(std::strlen(subject), sizeof header.subject));
    return header;
}

// The message as the reader would show it, and whether the pattern is on it;
// the raw check must never say no where the message shows the pattern.
bool shows(const std::string& typed, const std::string& body, const HeaderSection* section = nullptr,
           const QwkHeader& header = headerWith("SOMEONE", "ALL", "HELLO")) {
    SearchPattern pattern = makeSearchPattern(typed);
    MessageText text = decodeMessageText(body, sectionCharset(section));
    bool found = messageShowsPattern(chooseLongFields(header, section, text), text, pattern);
    // Header and body go into one buffer, so a match in a name and one in the text are both within
    // reach of the raw check.
    std::string raw(reinterpret_cast<const char*>(&header), sizeof header);
    raw += body;
    bool sectionHolds = section != nullptr;
    // With a section the shown name may stand only there, outside the raw bytes, so the check is
    // not asked. Nor is it when nothing was found, since the raw check may say yes too often.
    if (found && !sectionHolds) {
        EXPECT_TRUE(rawMayHold(reinterpret_cast<const uint8_t*>(raw.data()), raw.size(), pattern)) << typed;
    }
    return found;
}

TEST(TextSearch, MatchesAsTheReaderShowsTheMessage) {
    HeaderSection longSection;
    longSection.subject = "A subject far longer than the twenty-five bytes of a header";
    // The literal is split before the "e" because a hex escape would take it in as another digit.
    longSection.from = "J\xC3\xBCrgen Stra\xC3\x9F" "e";  // Jürgen Straße in UTF-8
    longSection.charset = CHARSET_UTF8;
    const std::string kludged = "@MSGID: hidden-word 1\xE3" "To: A Whole Recipient Name Beyond 25\xE3" "body text\xE3";
    // Typed text is in code page 437, where 0x82 and 0x90 are the small and capital e acute, and
    // 0x81 and 0x9A the small and capital u umlaut. A null section leaves the header and the
    // kludge lines as the sources of names.
    const struct {
        const char* name;
        std::string typed, body;
        const HeaderSection* section;
        bool found;
    } cases[] = {
        {"a word of the text", "dinner", "We meet for dinner.\xE3", nullptr, true},
        {"any case", "DiNnEr", "We meet for dinner.\xE3", nullptr, true},
        {"a word not there", "lunch", "We meet for dinner.\xE3", nullptr, false},
        {"the From of the header", "someone", "x\xE3", nullptr, true},
        {"the subject of the header", "hello", "x\xE3", nullptr, true},
        {"a whole subject from HEADERS.DAT", "twenty-five bytes", "x\xE3", &longSection, true},
        {"a UTF-8 name decoded", "j\x81rgen", "x\xE3", &longSection, true},
        {"a capital accented letter folds", "J\x9ARGEN", "x\xE3", &longSection, true},
        {"a kludge line is hidden", "hidden-word", kludged, nullptr, false},
        {"a long To from a kludge line", "beyond 25", kludged, nullptr, true},
        {"a UTF-8 body decoded", "caf\x82", "Caf\xC3\xA9 au lait\n", nullptr, true},
        {"a UTF-8 body, capital", "CAF\x90", "caf\xC3\xA9 au lait\n", nullptr, true},
        {"a cp437 body", "caf\x82", "Caf\x82 noir\xE3", nullptr, true},
        {"a character the code page lacks reads as its substitute", "a?b", "a\xE2\x82\xACz a\xE2\x98\x83" "b\n",
         nullptr, true},
        {"not across a line end", "end start", "the end\xE3start\xE3", nullptr, false},
        {"not after a NUL", "secret", std::string("shown\0secret\xE3", 13), nullptr, false},
        {"one character", "q", "a quiet one\xE3", nullptr, true},
        {"control bytes pasted in are dropped", "din\x01ner\t", "dinner\xE3", nullptr, true},
        {"only control bytes find nothing", "\x01\x02", "\x01\x02\xE3", nullptr, false},
        {"sixty characters", std::string(60, 'z'), std::string(70, 'z') + "\xE3", nullptr, true},
    };
    for (const auto& c : cases) EXPECT_EQ(shows(c.typed, c.body, c.section), c.found) << c.name;
}

TEST(TextSearch, APatternIsCutToSixtyCharactersAndFolded) {
    SearchPattern pattern = makeSearchPattern(std::string(70, 'A'));
    EXPECT_EQ(pattern.folded, std::string(60, 'a'));
    // Capitals fold beyond ASCII as well: 0x90 becomes 0x82 and 0x80 becomes 0x87.
    pattern = makeSearchPattern("Caf\x90 OLIVE \x80");
    EXPECT_EQ(pattern.folded, "caf\x82 olive \x87");
    // The longest plain run becomes the key here: " olive " has 7 characters against 3 in "caf". A
    // '?' breaks a run, since on the screen it may be the substitute for a character that the raw
    // bytes hold in another form.
    EXPECT_EQ(pattern.asciiKey, " olive ");
    EXPECT_EQ(makeSearchPattern("no? what").asciiKey, " what");
}

TEST(TextSearch, FindPatternGivesEveryPlace) {
    SearchPattern pattern = makeSearchPattern("ab");
    std::string text = "xAbyaBab";
    std::vector<size_t> places;
    // Going on from at + 1, not from the end of the match, would also find places that overlap.
    for (size_t at = findPattern(text, pattern); at != std::string::npos; at = findPattern(text, pattern, at + 1))
        places.push_back(at);
    EXPECT_EQ(places, (std::vector<size_t>{1, 4, 6}));
}

TEST(TextSearch, RawScanFindsTheKeyAtEveryPlaceOfALongBuffer) {
    // Both the wide steps and the tail are walked: the key at each offset
    // of a buffer longer than a step, in either case, and nowhere else.
    SearchPattern pattern = makeSearchPattern("Needle");
    for (size_t size : {6u, 15u, 16u, 17u, 40u, 100u}) {
        for (size_t at = 0; at + 6 <= size; ++at) {
            // A filler of 'n' matches the first letter of the key everywhere, so the scan cannot
            // settle on that letter alone.
            std::string bytes(size, 'n');
            bytes.replace(at, 6, at % 2 ? "NEEDLE" : "needle");
            EXPECT_TRUE(rawMayHold(reinterpret_cast<const uint8_t*>(bytes.data()), size, pattern)) << size << " " << at;
            bytes[at + 5] = '@';  // the case bit of '@' is that of '`', not of 'e'
            EXPECT_FALSE(rawMayHold(reinterpret_cast<const uint8_t*>(bytes.data()), size, pattern)) << size << " " << at;
        }
    }
}

}  // namespace
