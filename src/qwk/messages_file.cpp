#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "qwk/archiver.h"
#include "qwk/member_file.h"
#include "qwk/session.h"
#include "qwk/work_directory.h"
#include "services/files.h"

namespace brindlex {

namespace {

// Opened on first use: the background unpacking has to end first.
MessagesFile& openedMessagesFile(Session& session) {
    MessagesFile& file = session.model.files.messages;
    if (file.descriptor >= 0) return file;
    waitForMessages(session.model.files);
    const std::string path = workFilePath(session.workDir, "MESSAGES.DAT");
    file.descriptor = openMemberDescriptor(path, "r+b", &file.size);
    file.writable = file.descriptor >= 0;
    // A read-only copy of the packet is still shown; only the marks are lost.
    if (!file.writable) file.descriptor = openMemberDescriptor(path, "rb", &file.size);
    if (file.descriptor < 0) file.size = 0;
    return file;
}

// A window small beside the memory the program holds, large beside a page.
constexpr size_t HEADER_WINDOW_BYTES = 1024 * 1024;
// Where more than one read in this many moves the window, headers are read
// one by one.
constexpr uint64_t READS_PER_MOVE = 4;
constexpr uint64_t MOVES_BEFORE_JUDGING = 64;

void unmapHeaderWindow(MessagesWindow& window) {
    if (window.data) munmap(const_cast<uint8_t*>(window.data), window.length);
    window.data = nullptr;
    window.length = 0;
}

// Maps the window from the page that holds offset; false when it cannot.
bool moveWindow(Session& session, MessagesWindow& window, uint64_t offset, uint64_t fileSize) {
    unmapHeaderWindow(window);
    const MessagesFile& file = openedMessagesFile(session);
    if (file.descriptor < 0) return false;
    uint64_t start = offset - offset % HEADER_WINDOW_BYTES;
    size_t length = static_cast<size_t>(std::min<uint64_t>(HEADER_WINDOW_BYTES, fileSize - start));
    void* mapped = mmap(nullptr, length, PROT_READ, MAP_SHARED | MAP_POPULATE, file.descriptor, static_cast<off_t>(start));
    if (mapped == MAP_FAILED) return false;
    window.data = static_cast<const uint8_t*>(mapped);
    window.start = start;
    window.length = length;
    ++window.moves;
    return true;
}

// A stretch of a few dozen messages of ordinary length.
constexpr size_t AHEAD_BYTES = 64 * 1024;

bool aheadHolds(const MessagesFile& file, uint64_t offset, size_t size) {
    return offset >= file.aheadStart && offset + size <= file.aheadStart + file.aheadLength;
}

// The part of a write that falls in the stretch read ahead goes into it too.
void copyIntoAhead(MessagesFile& file, uint64_t offset, const char* bytes, size_t size) {
    const uint64_t aheadEnd = file.aheadStart + file.aheadLength;
    const uint64_t from = std::max(offset, file.aheadStart);
    const uint64_t to = std::min(offset + size, aheadEnd);
    if (from >= to) return;
    std::memcpy(file.ahead.get() + (from - file.aheadStart), bytes + (from - offset), static_cast<size_t>(to - from));
}

bool jumpsAbout(const MessagesWindow& window) {
    return window.moves > MOVES_BEFORE_JUDGING && window.moves * READS_PER_MOVE > window.reads;
}

}  // namespace

MessagesWindow::~MessagesWindow() { unmapHeaderWindow(*this); }

const QwkHeader* headerThrough(Session& session, MessagesWindow& window, uint64_t block) {
    const uint64_t size = messagesLength(session);
    if (block < 1 || block > size / QWK_BLOCK) return nullptr;
    const uint64_t offset = (block - 1) * QWK_BLOCK;
    ++window.reads;
    bool inside = window.data && offset >= window.start && offset + QWK_BLOCK <= window.start + window.length;
    if (!inside && (jumpsAbout(window) || !moveWindow(session, window, offset, size))) {
        bool whole = readMessagesAt(session, offset, &window.copy, QWK_BLOCK) == QWK_BLOCK;
        return whole ? &window.copy : nullptr;
    }
    std::memcpy(&window.copy, window.data + (offset - window.start), QWK_BLOCK);
    return &window.copy;
}

size_t readMessagesAt(Session& session, uint64_t offset, void* bytes, size_t size) {
    const MessagesFile& file = openedMessagesFile(session);
    if (file.descriptor < 0) return 0;
    return readAt(file.descriptor, offset, bytes, size);
}

size_t readMessagesAhead(Session& session, uint64_t offset, void* bytes, size_t size) {
    MessagesFile& file = openedMessagesFile(session);
    if (size > AHEAD_BYTES / 4) return readMessagesAt(session, offset, bytes, size);
    if (!aheadHolds(file, offset, size)) {
        if (!file.ahead) file.ahead.reset(new char[AHEAD_BYTES]);
        // Going on, the stretch starts here; going back, half of it lies
        // before, so the text after a header read first is in it too.
        const bool back = offset < file.aheadStart;
        file.aheadStart = !back ? offset : offset > AHEAD_BYTES / 2 ? offset - AHEAD_BYTES / 2 : 0;
        file.aheadLength = readMessagesAt(session, file.aheadStart, file.ahead.get(), AHEAD_BYTES);
    }
    if (offset < file.aheadStart || offset >= file.aheadStart + file.aheadLength) return 0;
    const size_t count = static_cast<size_t>(std::min<uint64_t>(size, file.aheadStart + file.aheadLength - offset));
    std::memcpy(bytes, file.ahead.get() + (offset - file.aheadStart), count);
    return count;
}

bool writeMessagesAt(Session& session, uint64_t offset, const void* bytes, size_t size) {
    MessagesFile& file = openedMessagesFile(session);
    if (!file.writable) return false;
    if (!writeAt(file.descriptor, offset, bytes, size)) {
        file.aheadLength = 0;  // what the file holds now is not known
        return false;
    }
    copyIntoAhead(file, offset, static_cast<const char*>(bytes), size);
    return true;
}

uint64_t messagesLength(Session& session) { return openedMessagesFile(session).size; }

void releaseMessagesFile(PacketFiles& files) {
    MessagesFile& file = files.messages;
    if (file.descriptor >= 0) close(file.descriptor);
    file = MessagesFile{};
}

}  // namespace brindlex
