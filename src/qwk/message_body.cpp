#include "qwk/message_body.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

long textBlocksInFile(const QwkHeader& header, uint32_t block, long long fileBytes) {
    long long claimed = fieldNumber(header.blockCount, sizeof header.blockCount) - 1;
    long long available = fileBytes / QWK_BLOCK - static_cast<long long>(block);
    return static_cast<long>(std::max(0LL, std::min(claimed, available)));
}

std::string readMessageBody(int descriptor, const QwkHeader& header, uint32_t block, size_t mostBytes) {
    struct stat info;
    if (block < 1 || fstat(descriptor, &info) != 0) return {};
    size_t bytes = static_cast<size_t>(textBlocksInFile(header, block, info.st_size)) * QWK_BLOCK;
    std::string body(std::min(bytes, mostBytes), '\0');
    size_t have = 0;
    off_t at = static_cast<off_t>(block) * QWK_BLOCK;
    while (have < body.size()) {
        ssize_t got = pread(descriptor, body.data() + have, body.size() - have, at + static_cast<off_t>(have));
        if (got <= 0) break;
        have += static_cast<size_t>(got);
    }
    body.resize(have);
    return body;
}
