#include <unistd.h>

#include <cerrno>

#include "qwk/archiver.h"
#include "qwk/member_file.h"
#include "qwk/packet_model.h"

namespace {

MessagesFile& messagesFile() { return packetModel().files.messages; }

// Opened on first use: the background unpacking has to end first.
MessagesFile& openedMessagesFile() {
    MessagesFile& file = messagesFile();
    if (file.descriptor >= 0) return file;
    waitForMessages();
    file.descriptor = openMemberDescriptor("MESSAGES.DAT", "r+b", &file.size);
    file.writable = file.descriptor >= 0;
    // A read-only copy of the packet is still shown; only the marks are lost.
    if (!file.writable) file.descriptor = openMemberDescriptor("MESSAGES.DAT", "rb", &file.size);
    if (file.descriptor < 0) file.size = 0;
    return file;
}

}  // namespace

size_t readMessagesAt(uint64_t offset, void* bytes, size_t size) {
    const MessagesFile& file = openedMessagesFile();
    if (file.descriptor < 0) return 0;
    size_t done = 0;
    while (done < size) {
        ssize_t got = pread(file.descriptor, static_cast<char*>(bytes) + done, size - done,
                            static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

bool writeMessagesAt(uint64_t offset, const void* bytes, size_t size) {
    const MessagesFile& file = openedMessagesFile();
    if (!file.writable) return false;
    size_t done = 0;
    while (done < size) {
        ssize_t put = pwrite(file.descriptor, static_cast<const char*>(bytes) + done, size - done,
                             static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

uint64_t messagesLength() { return openedMessagesFile().size; }

void releaseMessagesFile() {
    MessagesFile& file = messagesFile();
    if (file.descriptor >= 0) close(file.descriptor);
    file = MessagesFile{};
}
