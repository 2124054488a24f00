// The process-wide settings and their loading from the start-up directory.
#include "config/config.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

Config theConfig;
int theVariant = CONFIG_NO_VERSION;
std::string theHome;  // the start-up directory the settings were loaded from

// The whole file, up to its layout's size; 0 bytes when it cannot be read.
int readConfigFile(const std::string& path, uint8_t* bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 0;
    const size_t size = std::fread(bytes, 1, CONFIG_FILE_BYTES, file);
    std::fclose(file);
    return static_cast<int>(size);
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

void loadConfig(const char* startupDir) {
    theHome = startupDir;
    defaultConfig(theConfig, startupDir);
    uint8_t bytes[CONFIG_FILE_BYTES];
    const int size = readConfigFile(configFilePath(startupDir), bytes);
    theVariant = decodeConfig(bytes, size, theConfig);
    if (!isPlainDirectoryName(theConfig.workDirName)) std::strcpy(theConfig.workDirName, DEFAULT_WORK_DIR_NAME);
    for (char* directory : {theConfig.downloadArea, theConfig.replyArea, theConfig.saveArea,
                            theConfig.workArea, theConfig.terminalPath}) {
        anchorDir(directory);
        normalizeDir(directory);
    }
}

