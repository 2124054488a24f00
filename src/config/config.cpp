// The process-wide settings and their loading from the start-up directory.
#include "config/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

Config theConfig;
int theVariant = CONFIG_NO_VERSION;
std::string theHome;  // the start-up directory the settings were loaded from
ConfigReport theReport;

// The file's first bytes (one more than the layout, so a longer file shows)
// and its size. False with the reason when it exists but cannot be read.
bool readConfigFile(const std::string& path, std::vector<uint8_t>& bytes, long& size, std::string& problem) {
    bytes.clear();
    size = 0;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        problem = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        bytes.resize(CONFIG_FILE_BYTES + 1);
        ssize_t got = 0, have = 0;
        while (have < ssize_t(bytes.size()) && (got = read(fd, bytes.data() + have, bytes.size() - have)) > 0)
            have += got;
        ok = got >= 0;
        bytes.resize(size_t(have));
        size = long(info.st_size);
    }
    if (!ok) problem = std::string("cannot be read: ") + std::strerror(S_ISDIR(info.st_mode) ? EISDIR : errno);
    close(fd);
    return ok;
}

bool sameBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::vector<uint8_t> other(bytes.size() + 1);
    size_t got = std::fread(other.data(), 1, other.size(), file);
    std::fclose(file);
    return got == bytes.size() && std::equal(bytes.begin(), bytes.end(), other.begin());
}

// Copies the damaged file beside it (BRINDLEX.INI.BAD, then .BAD1 ...)
// before a save can replace it; a copy already kept with the same bytes is
// used again.
void keepDamagedFile(const std::string& path, ConfigReport& report) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        report.keepProblem = std::string("it cannot be read: ") + std::strerror(errno);
        return;
    }
    std::vector<uint8_t> whole;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) whole.insert(whole.end(), buffer, buffer + got);
    std::fclose(in);
    for (int number = 0; number < 10; ++number) {
        std::string kept = path + ".BAD" + (number ? std::to_string(number) : "");
        if (sameBytes(kept, whole)) {
            report.keptAs = kept;
            return;
        }
        int fd = open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) break;
        bool written = write(fd, whole.data(), whole.size()) == ssize_t(whole.size()) && fsync(fd) == 0;
        if (close(fd) == 0 && written) {
            report.keptAs = kept;
            return;
        }
        unlink(kept.c_str());
        break;
    }
    report.keepProblem = std::string("no copy could be written: ") + std::strerror(errno ? errno : EEXIST);
}

// The name inside the directory; an empty directory leaves the name as it is.
std::string inDirectory(std::string directory, const char* name) {
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return directory + name;
}

}  // namespace

std::string configFilePath(const char* startupDir) { return inDirectory(startupDir, CONFIG_FILE_NAME); }

Config& config() { return theConfig; }

int configVariant() { return theVariant; }

void normalizeDir(char* directory) {
    const size_t length = strnlen(directory, CONFIG_STRING_BYTES - 1);
    if (length == 0 || directory[length - 1] == '/') return;
    if (length + 1 >= CONFIG_STRING_BYTES) return;  // no room left for the separator
    directory[length] = '/';
    directory[length + 1] = '\0';
}

void anchorDir(char* directory) {
    std::string anchored;
    const char* home = std::getenv("HOME");
    if (directory[0] == '~' && (directory[1] == '/' || directory[1] == '\0') && home && home[0] == '/') {
        anchored = std::string(home) + (directory + 1);
    } else if (directory[0] != '\0' && directory[0] != '/' && directory[0] != '~' && !theHome.empty()) {
        anchored = inDirectory(theHome, directory);
    } else {
        return;
    }
    if (anchored.size() >= CONFIG_STRING_BYTES) return;  // no room: left as it stands
    std::memcpy(directory, anchored.c_str(), anchored.size() + 1);
}

bool isPlainDirectoryName(const char* name) {
    if (name[0] == '\0' || std::strchr(name, '/')) return false;
    return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

const ConfigReport& configReport() { return theReport; }

void loadConfig(const char* startupDir) {
    theHome = startupDir;
    theReport = ConfigReport{};
    defaultConfig(theConfig, startupDir);
    const Config defaults = theConfig;
    const std::string path = configFilePath(startupDir);
    std::vector<uint8_t> bytes;
    long size = 0;
    theVariant = CONFIG_NO_VERSION;
    const bool readable = readConfigFile(path, bytes, size, theReport.fileProblem);
    const bool exists = readable && access(path.c_str(), F_OK) == 0;
    if (exists && !hasConfigLayoutSize(bytes.data(), int(bytes.size()))) {
        theReport.fileProblem = "is " + std::to_string(size) + " bytes long instead of " +
                                std::to_string(CONFIG_FILE_BYTES);
    } else if (exists) {
        theVariant = decodeConfig(bytes.data(), int(bytes.size()), theConfig, &theReport.badFields);
    }
    if (!isPlainDirectoryName(theConfig.workDirName)) {
        std::strcpy(theConfig.workDirName, DEFAULT_WORK_DIR_NAME);
        theReport.badFields.push_back("Work Directory");
    }
    for (char* directory : {theConfig.downloadArea, theConfig.replyArea, theConfig.saveArea,
                            theConfig.workArea, theConfig.terminalPath}) {
        anchorDir(directory);
        normalizeDir(directory);
    }
    for (int area = 0; area < CHECKED_AREAS; ++area) {
        if (!isAreaInWorkDir(theConfig, area)) continue;
        char* field = areaField(theConfig, area);
        std::memcpy(field, defaults.downloadArea, CONFIG_STRING_BYTES);  // every area defaults to the start-up directory
        normalizeDir(field);
        theReport.badFields.push_back(std::string(areaLabel(area)) + " (the work directory or inside it)");
    }
    if (exists && !theReport.empty()) keepDamagedFile(path, theReport);
}
