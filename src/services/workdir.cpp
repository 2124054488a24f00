/*
 * Lists, checks and clears directories, and makes private ones that can be removed once stale.
 * entryNames reads a whole directory before its callers act, so their deletions do not disturb an
 * open listing. findMember and memberPath turn a name into the spelling found on disk, while
 * keepOnlyPlainFiles and removeStalePrivateDirs hand whole subtrees to removeTree.
 */
#include "services/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace brindlex {

namespace {

int removeEntry(const char* path, const struct stat*, int type, struct FTW*) {
    // Under FTW_DEPTH a directory arrives as FTW_DP after its contents, when rmdir can succeed. An
    // entry that has already vanished counts as removed; another error returns -1, which ends the
    // walk.
    int result = type == FTW_DP ? rmdir(path) : unlink(path);
    return result != 0 && errno != ENOENT ? -1 : 0;
}

}  // namespace

std::vector<std::string> entryNames(const std::string& dir) {
    std::vector<std::string> names;
    DIR* handle = opendir(dir.c_str());
    if (!handle) return names;
    while (dirent* entry = readdir(handle)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(handle);
    return names;
}

std::string findMember(const std::string& dir, const std::string& name) {
    std::string found;
    for (const std::string& entry : entryNames(dir)) {
        // An exact spelling wins wherever it stands in the listing; otherwise the first entry
        // equal but for case is returned.
        if (entry == name) return entry;
        if (found.empty() && strcasecmp(entry.c_str(), name.c_str()) == 0) found = entry;
    }
    return found;
}

std::string memberPath(const std::string& dir, const std::string& name) {
    std::string actual = findMember(dir, name);
    if (actual.empty()) return "";
    std::string path = dir + "/" + actual;
    // A symbolic link or a directory of that name gives the same empty answer as a missing one.
    return isRegularEntry(path) ? path : "";
}

bool isRegularEntry(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // Unsigned, so that bytes from 0x80 up pass: where char is signed they would be negative
        // and fall below 0x20.
        unsigned char byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

bool isSimpleMemberName(const std::string& name) {
    // A leading '-' is refused because a command could take the name for an option.
    if (!isPlainFileName(name) || name[0] == '-') return false;
    for (char c : name) {
        bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '.' && c != '_' && c != '-') return false;
    }
    return true;
}

std::vector<std::string> keepOnlyPlainFiles(const std::string& dir) {
    std::vector<std::string> kept;
    int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) return kept;
    for (const std::string& name : entryNames(dir)) {
        struct stat info;
        if (fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            // The file system's own, where the directory is a mount point.
            if (name != "lost+found") removeTree(dir + "/" + name);
        } else if (S_ISREG(info.st_mode) && isPlainFileName(name)) {
            fchmodat(dirFd, name.c_str(), 0600, 0);
            kept.push_back(name);
        } else {
            // Links, FIFOs, devices and regular files with unsuitable names go; unlinkat removes a
            // link itself, not its target.
            unlinkat(dirFd, name.c_str(), 0);
        }
    }
    close(dirFd);
    return kept;
}

bool removeTree(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    if (!S_ISDIR(info.st_mode)) return unlink(path.c_str()) == 0;
    // FTW_PHYS keeps the walk from following links out of the tree; 16 bounds the directories it
    // holds open.
    return nftw(path.c_str(), removeEntry, 16, FTW_PHYS | FTW_DEPTH) == 0;
}

std::string makePrivateDir(const std::string& parent, const std::string& prefix) {
    std::string pattern = (parent.empty() ? std::string(".") : parent) + "/" + prefix + "XXXXXX";
    // mkdtemp writes the chosen name over the six X's, so it needs a writable, NUL-ended copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return "";
    return buffer.data();
}

void removeStalePrivateDirs(const std::string& parent, const std::string& prefix) {
    std::string dir = parent.empty() ? std::string(".") : parent;
    int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    time_t now = time(nullptr);
    for (const std::string& name : entryNames(dir)) {
        // The 6 is the length of the X's that makePrivateDir adds: the prefix "run" accepts names
        // of 9 characters.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string path = dir + "/" + name;
        struct stat info;
        if (fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid()) continue;
        if (now - info.st_mtime >= STALE_PRIVATE_DIR_SECONDS) removeTree(path);
    }
    close(dirFd);
}

std::string parentDir(const std::string& given) {
    std::string path = given;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // With trailing slashes gone, "/a/b//" gives "/a", "/a" gives "/" and a bare "a" gives ".".
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace brindlex
