#include "qwk/block_input.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "qwk/formats.h"
#include "qwk/text_output.h"
#include "services/files.h"

namespace brindlex {

namespace {

constexpr size_t INPUT_WINDOW_BYTES = 8 << 20;
constexpr size_t PAGE_MOST = 64 << 10;  // the largest page size a window start is rounded to
static_assert(PAGE_MOST + BLOCK_RUN_MOST * QWK_BLOCK + SCAN_SLACK <= INPUT_WINDOW_BYTES, "a run fits a window");

void unmapInputWindow(BlockInput& in) {
    if (in.window) munmap(const_cast<char*>(in.window), in.windowLength);
    in.window = nullptr;
}

// The bytes at the position from the window, mapping the next one when
// they run past it; nullptr when the file ends too soon after them for the
// room past them, or when it cannot be mapped.
const char* mappedRun(BlockInput& in, size_t bytes) {
    const uint64_t end = in.position + bytes + SCAN_SLACK;
    if (end > in.size) return nullptr;
    if (!in.window || in.position < in.windowStart || end > in.windowStart + in.windowLength) {
        unmapInputWindow(in);
        const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
        if (page == 0 || page > PAGE_MOST) return nullptr;
        in.windowStart = in.position / page * page;
        in.windowLength = static_cast<size_t>(std::min<uint64_t>(INPUT_WINDOW_BYTES, in.size - in.windowStart));
        void* mapped = mmap(nullptr, in.windowLength, PROT_READ, MAP_PRIVATE, in.descriptor,
                            static_cast<off_t>(in.windowStart));
        if (mapped == MAP_FAILED) return nullptr;
        madvise(mapped, in.windowLength, MADV_SEQUENTIAL);
        in.window = static_cast<const char*>(mapped);
    }
    return in.window + (in.position - in.windowStart);
}

// The bytes at the position read into the copy; how many were read.
size_t copiedRun(BlockInput& in, size_t bytes, const char*& data) {
    in.copy.assign(bytes + SCAN_SLACK, '\0');
    data = in.copy.data();
    return readAt(in.descriptor, in.position, in.copy.data(), bytes);
}

}  // namespace

BlockInput openBlockInput(int descriptor) {
    BlockInput in;
    in.descriptor = descriptor;
    struct stat info;
    if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) in.size = static_cast<uint64_t>(info.st_size);
    return in;
}

void closeBlockInput(BlockInput& in) {
    unmapInputWindow(in);
    in.copy.clear();
}

size_t takeBlocks(BlockInput& in, size_t wanted, const char*& data) {
    const uint64_t whole = (in.size - in.position) / QWK_BLOCK;
    size_t bytes = static_cast<size_t>(std::min<uint64_t>(std::min(wanted, BLOCK_RUN_MOST), whole)) * QWK_BLOCK;
    data = mappedRun(in, bytes);
    if (!data) bytes = copiedRun(in, bytes, data);
    const size_t blocks = bytes / QWK_BLOCK;
    in.position += blocks * QWK_BLOCK;
    in.nextBlock += static_cast<uint32_t>(blocks);
    return blocks;
}

}  // namespace brindlex
