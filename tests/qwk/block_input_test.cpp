#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "fixture/fixture.h"
#include "qwk/block_input.h"
#include "qwk/formats.h"

using namespace brindlex;

namespace {

// A file of numbered blocks longer than a mapped window, and a partial
// block at its end: runs of every length come back whole, in order, up to
// the last whole block, across the windows and in the copied tail.
TEST(BlockInput, RunsOfAnyLengthComeBackInOrderToTheLastWholeBlock) {
    const uint32_t blocks = 80000;  // about 10 MB
    std::string bytes(size_t{blocks} * QWK_BLOCK + 50, 'p');
    for (uint32_t block = 0; block < blocks; ++block) std::memcpy(&bytes[size_t{block} * QWK_BLOCK], &block, sizeof block);
    std::string dir = fixture::makeTempDir("brx-block-input");
    std::string path = dir + "/MESSAGES.DAT";
    ASSERT_TRUE(fixture::writeFile(path, bytes));
    int descriptor = open(path.c_str(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    BlockInput in = openBlockInput(descriptor);
    std::mt19937 random(3);
    uint32_t expected = 0;
    for (;;) {
        const char* data = nullptr;
        size_t wanted = 1 + random() % BLOCK_RUN_MOST;
        size_t got = takeBlocks(in, wanted, data);
        for (size_t block = 0; block < got; ++block, ++expected) {
            uint32_t number;
            std::memcpy(&number, data + block * QWK_BLOCK, sizeof number);
            ASSERT_EQ(number, expected);
        }
        if (got < wanted) break;
    }
    EXPECT_EQ(expected, blocks);
    EXPECT_EQ(in.nextBlock, blocks + 1);
    const char* data = nullptr;
    EXPECT_EQ(takeBlocks(in, 1, data), 0u);
    closeBlockInput(in);
    close(descriptor);
    fixture::removeAll(dir);
}

}  // namespace
