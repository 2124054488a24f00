// The process-wide settings and their loading from the start-up directory.
#include "config/config.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "config/color_scheme.h"

namespace brindlex {

namespace {

// The settings side of the run in one record: the settings in use, what
// their last load found and where from, and the colours they choose.
struct Settings {
    Config config;
    ConfigVariant variant = CONFIG_NO_VERSION;
    std::string home;  // the start-up directory the settings were loaded from
    ConfigReport report;
    ColorScheme scheme = schemeForMode(0);
};

Settings theSettings;

// The name inside the directory; an empty directory leaves the name as it is.
std::string inDirectory(std::string directory, const char* name) {
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return directory + name;
}

}  // namespace

std::string configFilePath(const char* startupDir) { return inDirectory(startupDir, CONFIG_FILE_NAME); }

Config& config() { return theSettings.config; }

ConfigVariant configVariant() { return theSettings.variant; }

void setFormattedReply(bool on) { theSettings.config.formattedReply = on ? 1 : 0; }

ColorScheme& colorScheme() { return theSettings.scheme; }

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
    } else if (directory[0] != '\0' && directory[0] != '/' && directory[0] != '~' && !theSettings.home.empty()) {
        anchored = inDirectory(theSettings.home, directory);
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

const ConfigReport& configReport() { return theSettings.report; }

void loadConfig(const char* startupDir) {
    theSettings.home = startupDir;
    theSettings.report = ConfigReport{};
    defaultConfig(theSettings.config, startupDir);
    const Config defaults = theSettings.config;
    const std::string path = configFilePath(startupDir);
    std::vector<uint8_t> bytes;
    long size = 0;
    theSettings.variant = CONFIG_NO_VERSION;
    const ConfigFileState state = readConfigFile(path, bytes, size, theSettings.report.fileProblem);
    const bool exists = state == CONFIG_FILE_READ;
    if (exists) theSettings.report.fileProblem = configLayoutProblem(bytes, size);
    if (exists && theSettings.report.fileProblem.empty()) {
        theSettings.variant = decodeConfig(bytes.data(), int(bytes.size()), theSettings.config, &theSettings.report.badFields);
    }
    if (!isPlainDirectoryName(theSettings.config.workDirName)) {
        std::strcpy(theSettings.config.workDirName, DEFAULT_WORK_DIR_NAME);
        theSettings.report.badFields.push_back("Work Directory");
    }
    for (char* directory : {theSettings.config.downloadArea, theSettings.config.replyArea, theSettings.config.saveArea,
                            theSettings.config.workArea, theSettings.config.terminalPath}) {
        anchorDir(directory);
        normalizeDir(directory);
    }
    for (int area = 0; area < CHECKED_AREAS; ++area) {
        if (!isAreaInWorkDir(theSettings.config, area, startupDir)) continue;
        char* field = areaField(theSettings.config, area);
        std::memcpy(field, defaults.downloadArea, CONFIG_STRING_BYTES);  // every area defaults to the start-up directory
        normalizeDir(field);
        theSettings.report.badFields.push_back(std::string(areaLabel(area)) + " (the work directory or inside it)");
    }
    if (state != CONFIG_FILE_ABSENT && !theSettings.report.empty()) keepDamagedFile(path, theSettings.report);
}

}  // namespace brindlex
