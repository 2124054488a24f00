/*
 * Takes a reply file apart into its id block, its replies and whatever follows them, and puts the
 * parts together again with block counts and offsets brought up to date. A rewrite writes the
 * reply file and its headings file under fresh names and then renames them, the reply file first;
 * whether that first rename happened decides if an interrupted rewrite is dropped or carried
 * through.
 */
#include "qwk/reply_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "services/files.h"

namespace brindlex {

namespace {

constexpr uint8_t QWK_INACTIVE = 0xE2;

// A header block that can start a record here: the walk reads no text
// block as a header, whatever digits it holds where the block count goes.
long recordBlocks(const QwkHeader& header, uint64_t offset, uint64_t size) {
    if (header.activeFlag != QWK_ACTIVE && header.activeFlag != QWK_INACTIVE) return 0;
    long blocks = fieldNumber(header.blockCount, sizeof header.blockCount);
    // The count includes the header block. Dividing what is left keeps a huge count from
    // overflowing: with 128-byte blocks, a size of 1280 and an offset of 128 leave 9 blocks, so a
    // count of 10 gives 0.
    if (blocks < 1 || static_cast<uint64_t>(blocks) > (size - offset) / QWK_BLOCK) return 0;
    return blocks;
}

void setBlockCount(QwkHeader& header, size_t blocks) {
    char text[24];
    std::snprintf(text, sizeof text, "%-6zu", blocks);
    std::memcpy(header.blockCount, text, sizeof header.blockCount);
}

// The text without the blanks that fill its last block.
std::string_view storedText(const StoredReply& reply) {
    std::string_view text = reply.blocks;
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

ReplyFileImage parseReplyFile(std::string_view bytes) {
    ReplyFileImage image;
    image.idBlock = std::string(bytes.substr(0, QWK_BLOCK));
    uint64_t offset = image.idBlock.size();
    while (offset + QWK_BLOCK <= bytes.size()) {
        StoredReply reply;
        std::memcpy(&reply.header, bytes.data() + offset, sizeof reply.header);
        long blocks = recordBlocks(reply.header, offset, bytes.size());
        // The first block that cannot start a record ends the walk; it and all after it go to
        // rest, so no byte is lost.
        if (blocks == 0) break;
        reply.offset = offset;
        reply.blocks = std::string(bytes.substr(offset + QWK_BLOCK, static_cast<size_t>(blocks - 1) * QWK_BLOCK));
        image.replies.push_back(std::move(reply));
        offset += static_cast<uint64_t>(blocks) * QWK_BLOCK;
    }
    image.rest = std::string(bytes.substr(offset));
    return image;
}

std::string replyFileBytes(ReplyFileImage& image) {
    std::string bytes = image.idBlock;
    for (StoredReply& reply : image.replies) {
        reply.offset = bytes.size();
        // A header whose count still holds keeps its bytes as they stand.
        const size_t blocks = reply.blocks.size() / QWK_BLOCK + 1;
        // The text must fill whole blocks: 256 bytes make 2, and 3 with the header.
        if (fieldNumber(reply.header.blockCount, sizeof reply.header.blockCount) != static_cast<long>(blocks))
            setBlockCount(reply.header, blocks);
        bytes.append(reinterpret_cast<const char*>(&reply.header), sizeof reply.header);
        bytes += reply.blocks;
    }
    return bytes + image.rest;
}

// A line end closes a line and opens none: "a", end, end, "b", end gives "a", an empty line and
// "b".
std::vector<std::string> replyTextLines(const StoredReply& reply, bool utf8) {
    const char lineEnd = utf8 ? '\n' : static_cast<char>(QWK_LINE_END);
    std::string_view text = storedText(reply);
    std::vector<std::string> lines;
    while (!text.empty()) {
        size_t end = text.find(lineEnd);
        std::string_view line = text.substr(0, end);
        if (utf8 && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string replyDosText(const StoredReply& reply, bool utf8) {
    std::string text;
    for (const std::string& line : replyTextLines(reply, utf8)) text += line + "\r\n";
    return text;
}

namespace {

bool writeWhole(const std::string& name, const std::string& bytes) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The sync comes before the caller's rename, so the final name is not given to bytes still
    // waiting to be stored. The close below runs even when the write failed.
    bool ok = writeBuffer(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

bool exists(const std::string& name) {
    struct stat info;
    return ::lstat(name.c_str(), &info) == 0;
}

// The headings file's part, once the reply file is in place.
void putHeadingsInPlace(const std::string& headingsName) {
    const std::string fresh = headingsName + REWRITE_SUFFIX;
    struct stat info;
    if (::lstat(fresh.c_str(), &info) != 0) return;
    // An empty fresh file stands for no headings. The old headings go first: if the run stops
    // between the two removals, the empty file is still there and the next call repeats the step.
    if (info.st_size == 0) {
        std::remove(headingsName.c_str());
        std::remove(fresh.c_str());
    } else {
        std::rename(fresh.c_str(), headingsName.c_str());
    }
    syncFile(parentDir(headingsName));
}

}  // namespace

bool rewriteReplyFiles(const std::string& replyName, const std::string& replyBytes,
                       const std::string& headingsName, const std::string& headingsBytes) {
    const std::string replyFresh = replyName + REWRITE_SUFFIX, headingsFresh = headingsName + REWRITE_SUFFIX;
    // An earlier rewrite may have left its fresh headings waiting; they are settled before their
    // name is used again below.
    finishReplyRewrite(replyName, headingsName);
    // The reply file's new one first: while it is there, nothing has happened.
    bool written = writeWhole(replyFresh, replyBytes) && writeWhole(headingsFresh, headingsBytes);
    if (!written || std::rename(replyFresh.c_str(), replyName.c_str()) != 0) {
        std::remove(replyFresh.c_str());
        std::remove(headingsFresh.c_str());
        return false;
    }
    putHeadingsInPlace(headingsName);
    return true;
}

void finishReplyRewrite(const std::string& replyName, const std::string& headingsName) {
    const std::string replyFresh = replyName + REWRITE_SUFFIX;
    // While the fresh reply file exists its rename has not happened, so both fresh files are
    // dropped and the old pair stands. Without it, fresh headings belong to the reply file now in
    // place.
    if (exists(replyFresh)) {
        std::remove(replyFresh.c_str());
        std::remove((headingsName + REWRITE_SUFFIX).c_str());
        return;
    }
    putHeadingsInPlace(headingsName);
}

}  // namespace brindlex
