#include "qwk/member_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "qwk/archiver.h"
#include "qwk/session.h"
#include "qwk/work_directory.h"
#include "services/files.h"

namespace brindlex {

namespace {

// A mode not listed here, "rb" among them, opens for reading only.
int openFlags(const char* mode) {
    if (std::strcmp(mode, "r+b") == 0) return O_RDWR;
    if (std::strcmp(mode, "wb") == 0) return O_WRONLY | O_CREAT | O_TRUNC;
    if (std::strcmp(mode, "ab") == 0) return O_WRONLY | O_CREAT | O_APPEND;
    return O_RDONLY;
}

// The path of the member as it stands in its directory (matched ignoring
// case), or the path unchanged when no entry matches.
std::string resolveMemberName(const std::string& path) {
    // The exact spelling is the usual case and needs no directory scan.
    if (path.empty() || isRegularEntry(path)) return path;
    std::string found = findMember(parentDir(path), baseName(path));
    return found.empty() ? path : parentDir(path) + "/" + found;
}

}  // namespace

FILE* openMember(const std::string& path, const char* mode) { return openOwnFile(resolveMemberName(path), mode); }

int openMemberDescriptor(const std::string& path, const char* mode, uint64_t* size) {
    return openOwnDescriptor(resolveMemberName(path), mode, size);
}

int openOwnDescriptor(const std::string& path, const char* mode, uint64_t* size) {
    // A file of the open packet is reached by its whole path: a bare name
    // would be looked for in the program's own directory.
    if (path.empty() || path[0] != '/') return -1;
    int descriptor = open(path.c_str(), openFlags(mode) | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) return -1;
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return -1;
    }
    if (size) *size = static_cast<uint64_t>(info.st_size);
    return descriptor;
}

bool readOwnFile(const std::string& path, size_t most, std::string& bytes) {
    uint64_t size = 0;
    int descriptor = openOwnDescriptor(path, "rb", &size);
    if (descriptor < 0) return false;
    const bool small = size <= most;
    if (small) bytes = readUpTo(descriptor, most);
    close(descriptor);
    return small && bytes.size() == size;
}

FILE* openOwnFile(const std::string& path, const char* mode) {
    int descriptor = openOwnDescriptor(path, mode, nullptr);
    if (descriptor < 0) return nullptr;
    FILE* file = fdopen(descriptor, mode);
    if (!file) close(descriptor);
    return file;
}

FILE* openMessagesFile(Session& session, const char* mode) {
    waitForMessages(session.model.files);
    return openMember(workFilePath(session.workDir, "MESSAGES.DAT"), mode);
}

long fileLength(FILE* file) {
    struct stat info;
    if (fstat(fileno(file), &info) != 0) return 0;
    return static_cast<long>(info.st_size);
}

bool writeBytes(FILE* file, const void* bytes, size_t size) {
    if (size > 0 && std::fwrite(bytes, 1, size, file) != size) return false;
    // The flush hands stdio's buffer to the system, so a full disk shows up here and not in some
    // later call.
    return std::fflush(file) == 0;
}

bool writeBytes(FILE* file, const std::string& bytes) { return writeBytes(file, bytes.data(), bytes.size()); }

bool closeChecked(FILE* file) { return std::fclose(file) == 0; }

namespace {

// The file is recoded a piece at a time, each ending at a line end, so a
// large MESSAGES.TXT is never held whole (the recodings work line by line).
constexpr size_t RECODE_PIECE = 1 << 20;

// Where the piece in pending ends: after its last line feed, or, for a line
// longer than a piece, before a character that begins a UTF-8 sequence.
size_t pieceEnd(const std::string& pending, bool atEnd) {
    if (atEnd) return pending.size();
    size_t lineEnd = pending.rfind('\n');
    if (lineEnd != std::string::npos) return lineEnd + 1;
    if (pending.size() < RECODE_PIECE) return 0;
    size_t end = pending.size();
    while (end > 0 && (static_cast<uint8_t>(pending[end - 1]) & 0xC0) == 0x80) --end;
    return end > 0 ? end - 1 : pending.size();
}

}  // namespace

bool recodeOwnFile(const std::string& path, std::string (*recode)(const std::string&)) {
    int in = openOwnDescriptor(path, "rb", nullptr);
    if (in < 0) return false;
    std::string temporary = path + ".NEW";
    FILE* out = openOwnFile(temporary, "wb");
    if (!out) {
        close(in);
        return false;
    }
    std::string pending;
    std::vector<char> buffer(RECODE_PIECE);
    bool changed = false, readFailed = false, writeFailed = false, atEnd = false;
    // A failed write (a full disk) ends the work only once a change is
    // needed: a file that needs none is right as it stands.
    while (!atEnd && !readFailed && !(writeFailed && changed)) {
        ssize_t got = read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        readFailed = got < 0;
        atEnd = got <= 0;
        if (got > 0) pending.append(buffer.data(), static_cast<size_t>(got));
        size_t end = pieceEnd(pending, atEnd);
        if (end == 0) continue;
        std::string piece = pending.substr(0, end);
        pending.erase(0, end);
        std::string recoded = recode(piece);
        changed = changed || recoded != piece;
        writeFailed = writeFailed || !writeBytes(out, recoded);
    }
    close(in);
    bool written = closeChecked(out) && !writeFailed && !readFailed;
    // Unchanged: the file stays as it was, untouched.
    if (written && changed && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return !readFailed && !changed;
}

}  // namespace brindlex
