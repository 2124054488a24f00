// The user's settings: one process-wide record, read from BRINDLEX.INI in
// the start-up directory and written back only on request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brindlex {

constexpr int CONFIG_STRING_BYTES = 80;  // at most 79 characters and a NUL
constexpr int TAGLINE_MAX_CHARS = 59;
constexpr int CONFIG_FILE_BYTES = 896;
// Written into the settings file's version record and shown on the about screen.
constexpr const char* PROGRAM_VERSION = "1.6";
constexpr const char* CONFIG_FILE_NAME = "BRINDLEX.INI";
constexpr const char* DEFAULT_WORK_DIR_NAME = "BRDXTEMP";

enum Compression : int16_t { COMPRESSION_PKZIP = 1, COMPRESSION_LHA = 2, COMPRESSION_ARJ = 3 };
enum QuoteStyle : int16_t { QUOTE_INITIALS = 0, QUOTE_OUTLINE = 1 };
enum UpdateMode : int16_t { UPDATE_NEVER = 0, UPDATE_AT_CLOSE = 1, UPDATE_AUTO = 2 };
enum ConferenceScope : int16_t { SCOPE_YOUR_CONFERENCES = 0, SCOPE_ALL_CONFERENCES = 1 };

// The variants a file can be: no version record, a version record, and one
// that asks for the picture desktop.
enum ConfigVariant : int { CONFIG_NO_VERSION = 0, CONFIG_VERSIONED = 1, CONFIG_FX = 2 };

// Fields in the order of the file. Directories end with '/' when not empty.
struct Config {
    char downloadArea[CONFIG_STRING_BYTES];
    char replyArea[CONFIG_STRING_BYTES];
    char saveArea[CONFIG_STRING_BYTES];
    char workArea[CONFIG_STRING_BYTES];
    char workDirName[CONFIG_STRING_BYTES];
    char packetExt[CONFIG_STRING_BYTES];       // without the dot
    char editorCommand[CONFIG_STRING_BYTES];   // the file name is appended after a blank
    char terminalPath[CONFIG_STRING_BYTES];
    char terminalCommand[CONFIG_STRING_BYTES];
    char tagline[CONFIG_STRING_BYTES];         // at most TAGLINE_MAX_CHARS characters
    int16_t compression;        // Compression
    int16_t quoteStyle;         // QuoteStyle
    int16_t colorMode;          // 1 colour, anything else black and white
    int16_t formattedReply;     // 1: replies are re-flowed
    int16_t formatLineLength;   // 20..79 through the dialog
    int16_t formatBreakLength;  // 20..79 through the dialog
    int16_t updateMode;         // UpdateMode
    int16_t autoUpdateCount;    // messages between automatic updates
    int16_t conferenceScope;    // ConferenceScope
};

// config.cpp
Config& config();
// What the last load found; saving does not change it.
ConfigVariant configVariant();
// Whether replies are re-flowed: the reader's Alt-F turns it on, Ctrl-F off.
void setFormattedReply(bool on);

// What the last load found wrong with BRINDLEX.INI, for the start-up box.
struct ConfigReport {
    std::string fileProblem;             // why the whole file was not used; empty when it was
    std::vector<std::string> badFields;  // settings that were unusable and got their defaults
    std::string keptAs;                  // where the damaged file was copied; empty when it was not
    std::string keepProblem;             // why it could not be copied
    bool empty() const { return fileProblem.empty() && badFields.empty(); }
};
// Fills config() from startupDir/BRINDLEX.INI, or with the defaults when
// there is none. A file that cannot be read, or is not of the layout's size,
// gives the defaults; a setting that is unusable (no end within its record,
// a control character, an option out of its range, a work directory name
// that is not a plain name, an area that is the work directory or inside
// it) gives its default. Either way a copy of the file is kept aside and the
// report says so.
void loadConfig(const char* startupDir);
const ConfigReport& configReport();
// config_save.cpp. Writes config() to startupDir/BRINDLEX.INI through a temporary file, so an
// old file is replaced only by a complete new one; the version record asks
// for the picture desktop when fxVariant. False when it could not be
// written, with the old file left as it was.
bool saveConfig(const char* startupDir, bool fxVariant);
// startupDir/BRINDLEX.INI
std::string configFilePath(const char* startupDir);
// Appends '/' to a non-empty directory that lacks one (within its 80 bytes).
void normalizeDir(char* directory);
// Makes a relative directory absolute, from the start-up directory that
// loadConfig read (or from $HOME for "~/..."), when that fits its 80 bytes.
// A relative area would otherwise name another place for each directory
// the program is started in.
void anchorDir(char* directory);
// A name that stays one directory below its parent: not empty, not "." or
// "..", without '/'. The work directory name must be one, since the work
// directory is emptied at every close; a loaded one that is not becomes the
// default.
bool isPlainDirectoryName(const char* name);

// config_file.cpp: the 896-byte layout, without any screen or global state.
void defaultConfig(Config& record, const char* startupDir);
// Decodes a file's bytes over record (which holds the defaults for what a
// short file lacks) and returns its variant. With badFields, an unusable
// setting keeps its default and its name is added there.
ConfigVariant decodeConfig(const uint8_t* bytes, int size, Config& record, std::vector<std::string>* badFields = nullptr);
// Empty when a file of size bytes that begins with start has the layout's
// size: 896, or 816 without the version record; else what is wrong with
// it, for a message.
std::string configLayoutProblem(const std::vector<uint8_t>& start, long size);
// config_read.cpp
enum ConfigFileState { CONFIG_FILE_ABSENT, CONFIG_FILE_READ, CONFIG_FILE_UNREADABLE };
// The first bytes of the file (one more than the layout, so a longer file
// shows) and its whole size; why not, when it is there but cannot be read.
ConfigFileState readConfigFile(const std::string& path, std::vector<uint8_t>& bytes, long& size,
                               std::string& problem);
// Keeps a damaged file beside it as BRINDLEX.INI.BAD, then .BAD1 to .BAD9,
// before a save can replace it: a copy (one kept before with the same bytes
// serves again), or the file itself renamed when it cannot be read.
void keepDamagedFile(const std::string& path, ConfigReport& report);
// config_areas.cpp
// The directory an area setting names, ending in '/': an empty one is the
// start-up directory, every area's default, and one left relative (too
// long to be anchored when read) lies in it. Every reader of an area takes
// it through here.
std::string areaDirectory(const char* area, const std::string& startupDir);
constexpr int NO_AREA = -1;
// The first of the download (0), reply (1) and save (2) areas that is the
// work directory (workArea + workDirName) or lies inside it; NO_AREA when
// there is none.
int areaInWorkDir(const Config& record, const std::string& startupDir);
constexpr int CHECKED_AREAS = 3;
bool isAreaInWorkDir(const Config& record, int area, const std::string& startupDir);
const char* areaLabel(int area);  // "Download area", "Reply area", "Save area"
char* areaField(Config& record, int area);
// The work directory: workArea + workDirName, the area taken as every area
// is; empty when the name is not a plain directory name.
std::string workDirOf(const Config& record, const std::string& startupDir);
void encodeConfig(const Config& record, bool fxVariant, uint8_t out[CONFIG_FILE_BYTES]);

}  // namespace brindlex
