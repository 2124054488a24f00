// MESSAGES.DAT read for Read Text as runs of whole blocks, straight from
// the page cache through a small window of the file mapped at a time: a
// read would copy every byte once more, and a window keeps the memory the
// run takes small whatever the file's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brindlex {

constexpr size_t BLOCK_RUN_MOST = 2048;  // blocks handed out in one run at most

struct BlockInput {
    int descriptor = -1;
    uint64_t size = 0;       // of the file, when it was opened
    uint64_t position = 0;   // of the next block handed out
    uint32_t nextBlock = 1;  // its number
    const char* window = nullptr;
    uint64_t windowStart = 0;
    size_t windowLength = 0;
    // Runs near the end of the file, or all of them where it cannot be
    // mapped, are copied here with room past them.
    std::vector<char> copy;
};

// block_input.cpp
// The input over an open file (the descriptor stays the caller's).
BlockInput openBlockInput(int descriptor);
void closeBlockInput(BlockInput& in);
// Up to wanted whole blocks (at most BLOCK_RUN_MOST); fewer only at the end
// of the file, where a partial block is never handed out. SCAN_SLACK bytes
// past them can be read.
size_t takeBlocks(BlockInput& in, size_t wanted, const char*& data);

}  // namespace brindlex
