/*
 * Tests names and paths against the file system and takes paths apart. fileExists splits its
 * argument at the last '/', tries stat on a plain name, then scans the directory through
 * matchesPattern, whose comparing is done by the recursive matchFrom. Nothing is kept between
 * calls, and a failure comes back as false, an empty string or the path as given.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <string>

#include "services/files.h"

namespace brindlex {

namespace {

bool sameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

bool matchFrom(const char* pattern, const char* name) {
    // Both strings advance in step and must end together, so "ab" does not match "abc".
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == '*') {
            while (pattern[1] == '*') ++pattern;
            // The star stands for nothing at first, then for one more character each time: with
            // "*b" and "aab", the rests "aab" and "ab" fail and "b" matches. The empty rest is
            // tried too.
            for (const char* rest = name;; ++rest) {
                if (matchFrom(pattern + 1, rest)) return true;
                if (!*rest) return false;
            }
        }
        if (!*name) return false;
        if (*pattern != '?' && !sameLetter(*pattern, *name)) return false;
    }
    return *name == '\0';
}

bool hasWildcard(const char* text) { return std::strpbrk(text, "*?") != nullptr; }

bool anyEntryMatches(const std::string& directory, const char* pattern) {
    DIR* listing = opendir(directory.c_str());
    if (!listing) return false;
    bool found = false;
    while (const dirent* entry = readdir(listing)) {
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
        if (matchesPattern(pattern, entry->d_name)) {
            found = true;
            break;
        }
    }
    closedir(listing);
    return found;
}

}  // namespace

std::string currentDir() {
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer)) return "";
    return buffer;
}

bool matchesPattern(const char* pattern, const char* name) {
    // "*.*" reads as "every name", as the DOS directory search has it.
    size_t length = std::strlen(pattern);
    // Only a name without a dot drops the ".*": "READ.*" then tests "READ" against it, and "*.*"
    // tests "*".
    if (length >= 2 && !std::strcmp(pattern + length - 2, ".*") && !std::strchr(name, '.')) {
        std::string stem(pattern, length - 2);
        return matchFrom(stem.c_str(), name);
    }
    return matchFrom(pattern, name);
}

bool fileExists(const char* nameOrPattern) {
    const char* slash = std::strrchr(nameOrPattern, '/');
    std::string directory = slash ? std::string(nameOrPattern, slash - nameOrPattern + 1) : ".";
    const char* namePart = slash ? slash + 1 : nameOrPattern;
    if (!*namePart) {
        struct stat info;
        return stat(directory.c_str(), &info) == 0;
    }
    if (!hasWildcard(namePart)) {
        struct stat info;
        if (stat(nameOrPattern, &info) == 0) return true;
    }
    // A plain name that stat did not find still gets the scan, which ignores letter case:
    // "mail.qwk" finds an entry "MAIL.QWK".
    return anyEntryMatches(directory, namePart);
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool syncFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

bool fileSize(const std::string& path, uint64_t& size) {
    struct stat info;
    // lstat does not follow a symbolic link, so a link fails here even when it leads to a regular
    // file; size then keeps its old value.
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    size = uint64_t(info.st_size);
    return true;
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string absolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) return path;
    return path.empty() ? std::string(buffer) : std::string(buffer) + "/" + path;
}

}  // namespace brindlex
