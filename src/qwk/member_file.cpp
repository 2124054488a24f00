#include "qwk/member_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "qwk/archiver.h"
#include "services/files.h"

namespace {

int openFlags(const char* mode) {
    if (std::strcmp(mode, "r+b") == 0) return O_RDWR;
    if (std::strcmp(mode, "wb") == 0) return O_WRONLY | O_CREAT | O_TRUNC;
    if (std::strcmp(mode, "ab") == 0) return O_WRONLY | O_CREAT | O_APPEND;
    return O_RDONLY;
}

// The name as it stands in the current directory (matched ignoring case),
// or the name unchanged when no entry matches.
std::string resolveMemberName(const char* name) {
    // The exact spelling is the usual case and needs no directory scan.
    if (isRegularEntry(name)) return name;
    std::string found = findMember(".", name);
    return found.empty() ? std::string(name) : found;
}

}  // namespace

FILE* openMember(const char* name, const char* mode) {
    return openOwnFile(resolveMemberName(name).c_str(), mode);
}

int openMemberDescriptor(const char* name, const char* mode, uint64_t* size) {
    return openOwnDescriptor(resolveMemberName(name).c_str(), mode, size);
}

int openOwnDescriptor(const char* name, const char* mode, uint64_t* size) {
    int descriptor = open(name, openFlags(mode) | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) return -1;
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return -1;
    }
    if (size) *size = static_cast<uint64_t>(info.st_size);
    return descriptor;
}

FILE* openOwnFile(const char* name, const char* mode) {
    int descriptor = openOwnDescriptor(name, mode, nullptr);
    if (descriptor < 0) return nullptr;
    FILE* file = fdopen(descriptor, mode);
    if (!file) close(descriptor);
    return file;
}

FILE* openMessagesFile(const char* mode) {
    waitForMessages();
    return openMember("MESSAGES.DAT", mode);
}

long fileLength(FILE* file) {
    struct stat info;
    if (fstat(fileno(file), &info) != 0) return 0;
    return static_cast<long>(info.st_size);
}

bool writeBytes(FILE* file, const void* bytes, size_t size) {
    if (size > 0 && std::fwrite(bytes, 1, size, file) != size) return false;
    return std::fflush(file) == 0;
}

bool writeBytes(FILE* file, const std::string& bytes) { return writeBytes(file, bytes.data(), bytes.size()); }

bool closeChecked(FILE* file) { return std::fclose(file) == 0; }

bool recodeOwnFile(const char* name, std::string (*recode)(const std::string&)) {
    FILE* file = openOwnFile(name, "rb");
    if (!file) return false;
    std::string bytes;
    char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, got);
    bool read = !std::ferror(file);
    std::fclose(file);
    if (!read) return false;
    std::string recoded = recode(bytes);
    if (recoded == bytes) return true;
    std::string temporary = std::string(name) + ".NEW";
    FILE* out = openOwnFile(temporary.c_str(), "wb");
    if (!out) return false;
    bool written = writeBytes(out, recoded);
    if (closeChecked(out) && written && std::rename(temporary.c_str(), name) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}
