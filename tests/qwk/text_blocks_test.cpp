/*
 * Checks the conversion of raw QWK text blocks to DOS text by running two routes over the same
 * bytes and comparing the strings. One route goes byte by byte and serves as the model; the other
 * calls putBlocks and putBlock, the code under test. Each input is tried with its last block whole
 * and with that block trimmed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "qwk/formats.h"
#include "qwk/text_output.h"

using namespace brindlex;

namespace {

// The blocks as the conversion promises them, byte by byte.
std::string expectedText(const std::string& blocks, bool lastTrimmed) {
    std::string text;
    for (size_t start = 0; start < blocks.size(); start += QWK_BLOCK) {
        std::string block = blocks.substr(start, QWK_BLOCK);
        block.resize(block.find('\0') == std::string::npos ? block.size() : block.find('\0'));
        // Trimming comes after the cut at the NUL, so blanks just before a NUL go too. An 0xE3
        // byte is outside the trimmed range and stops it: "last\xE3\t" with its padding gives
        // "last\r\n".
        if (lastTrimmed && start + QWK_BLOCK == blocks.size())
            while (!block.empty() && (block.back() == ' ' || (block.back() >= '\t' && block.back() <= '\r')))
                block.pop_back();
        for (char byte : block) {
            bool lineEnd = byte == '\n' || static_cast<uint8_t>(byte) == QWK_LINE_END;
            text += lineEnd ? std::string("\r\n") : std::string(1, byte);
        }
    }
    return text;
}

std::string convertedText(const std::string& blocks, bool lastTrimmed) {
    const size_t count = blocks.size() / QWK_BLOCK;
    std::string input = blocks + std::string(SCAN_SLACK, 'z');  // the slack is never copied
    // A block of nothing but line ends doubles in length, hence twice the input.
    std::string output(2 * blocks.size() + SCAN_SLACK, '\0');
    // With trimming there must be at least one block, since count - 1 is unsigned.
    size_t whole = lastTrimmed ? count - 1 : count;
    char* to = putBlocks(output.data(), input.data(), whole);
    if (lastTrimmed) {
        const char* last = input.data() + whole * QWK_BLOCK;
        to = putBlock(to, last, lastBlockLength(last));
    }
    return output.substr(0, static_cast<size_t>(to - output.data()));
}

std::string blocksOf(std::string text) {
    // Rounds up to whole blocks: 71 bytes become 128, and an exact 128 stays.
    text.resize((text.size() + QWK_BLOCK - 1) / QWK_BLOCK * QWK_BLOCK, ' ');
    return text;
}

// Line ends, NULs and blanks on both sides of the two halves of a block.
TEST(TextBlocks, LineEndsNulsAndBlanksAtTheEdgesOfABlock) {
    const std::string cases[] = {
        blocksOf(std::string(63, 'a') + "\xE3\n" + std::string(62, 'b') + "\n"),
        blocksOf(std::string(64, 'a') + std::string("\0hidden", 7)),
        blocksOf(std::string(70, 'a') + std::string("\xE3\0", 2) + "hidden"),
        blocksOf(std::string("\0", 1) + std::string(127, 'x')),
        blocksOf("text\r\n\t ") + blocksOf(std::string(127, 'y') + "\t"),
        blocksOf("one") + std::string(128, ' '),
        blocksOf(std::string(65, 'c') + std::string("\0\n", 2)) + blocksOf(std::string("last\xE3\t", 6)),
    };
    for (const std::string& blocks : cases)
        for (bool lastTrimmed : {false, true})
            EXPECT_EQ(convertedText(blocks, lastTrimmed), expectedText(blocks, lastTrimmed))
                << "trimmed " << lastTrimmed << ", blocks of " << blocks.size() << " bytes";
}

// Blocks of letters and, here and there, the bytes that matter.
TEST(TextBlocks, AnyMixOfTheBytesThatMatterComesOutAsPromised) {
    const char alphabet[] = {'a', 'b', ' ', '\t', '\r', '\n', '\0', '\xE3', '\x80'};
    // The fixed seed makes a failing round come back the same on the next run.
    std::mt19937 random(12);
    for (int round = 0; round < 2000; ++round) {
        std::string blocks((1 + random() % 4) * QWK_BLOCK, ' ');
        // Seven of the nine alphabet entries are not letters, so about one byte in ten is special.
        for (char& byte : blocks) byte = random() % 8 != 0 ? 'a' : alphabet[random() % sizeof alphabet];
        for (bool lastTrimmed : {false, true})
            ASSERT_EQ(convertedText(blocks, lastTrimmed), expectedText(blocks, lastTrimmed)) << "round " << round;
    }
}

}  // namespace
