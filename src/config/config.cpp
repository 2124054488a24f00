// The process-wide settings and their loading from the start-up directory.
#include "config/config.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

Config theConfig;
ConfigVariant theVariant = CONFIG_NO_VERSION;
std::string theHome;  // the start-up directory the settings were loaded from
ConfigReport theReport;

// The name inside the directory; an empty directory leaves the name as it is.
std::string inDirectory(std::string directory, const char* name) {
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return directory + name;
}

}  // namespace

std::string configFilePath(const char* startupDir) { return inDirectory(startupDir, CONFIG_FILE_NAME); }

Config& config() { return theConfig; }

ConfigVariant configVariant() { return theVariant; }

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
    const ConfigFileState state = readConfigFile(path, bytes, size, theReport.fileProblem);
    const bool exists = state == CONFIG_FILE_READ;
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
    if (state != CONFIG_FILE_ABSENT && !theReport.empty()) keepDamagedFile(path, theReport);
}
