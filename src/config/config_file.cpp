// The BRINDLEX.INI layout: an optional 80-byte version record, ten 80-byte
// string records, nine option bytes and seven zero bytes.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "config/config.h"
#include "services/text_field.h"

namespace brindlex {

namespace {

constexpr int TRAILING_ZERO_BYTES = 7;

using StringField = char (Config::*)[CONFIG_STRING_BYTES];

// The string records and the options, in file order.
constexpr StringField STRING_FIELDS[] = {
    &Config::downloadArea, &Config::replyArea,     &Config::saveArea,
    &Config::workArea,     &Config::workDirName,   &Config::packetExt,
    &Config::editorCommand, &Config::terminalPath, &Config::terminalCommand,
    &Config::tagline,
};
// Position here is position in the file: moving an entry would make existing files load their
// options into the wrong fields.
constexpr int16_t Config::*OPTION_FIELDS[] = {
    &Config::compression,      &Config::quoteStyle,        &Config::colorMode,
    &Config::formattedReply,   &Config::formatLineLength,  &Config::formatBreakLength,
    &Config::updateMode,       &Config::autoUpdateCount,   &Config::conferenceScope,
};
constexpr int STRING_COUNT = sizeof STRING_FIELDS / sizeof STRING_FIELDS[0];
constexpr int OPTION_COUNT = sizeof OPTION_FIELDS / sizeof OPTION_FIELDS[0];
// With the version record: (10 + 1) * 80 + 9 + 7 = 896.
static_assert((STRING_COUNT + 1) * CONFIG_STRING_BYTES + OPTION_COUNT + TRAILING_ZERO_BYTES ==
              CONFIG_FILE_BYTES);

void setString(char* field, const char* text) { copyText(field, CONFIG_STRING_BYTES, text); }

// The editor the user's environment names, when it fits the field.
const char* defaultEditor() {
    // VISUAL wins over EDITOR. A value that is empty or has 80 characters or more is passed over,
    // not shortened, because a cut command line would run something else.
    for (const char* name : {"VISUAL", "EDITOR"}) {
        const char* value = std::getenv(name);
        if (value && value[0] != '\0' && std::strlen(value) < CONFIG_STRING_BYTES) return value;
    }
    return "vi";
}

// Reads the file's records in turn; a record cut short by the end of the
// file yields what is there, a record past the end yields nothing.
struct RecordReader {
    const uint8_t* bytes;
    int size;
    int offset;

    // offset can lie past size after a short record, so the difference is never allowed to go
    // negative.
    int remaining() const { return size > offset ? size - offset : 0; }

    // limit counts characters without the NUL, so field needs limit + 1 bytes. The offset moves a
    // full 80 bytes even when fewer are left: with size 100 the second record yields its 20 bytes
    // and offset becomes 160, after which further reads return false and leave their fields alone.
    bool readString(char* field, int limit) {
        const int available = remaining() < CONFIG_STRING_BYTES ? remaining() : CONFIG_STRING_BYTES;
        if (available == 0) return false;
        const char* record = reinterpret_cast<const char*>(bytes + offset);
        copyText(field, limit + 1, boundedText(record, available));
        offset += CONFIG_STRING_BYTES;
        return true;
    }

    // The record just read as the program writes one: its text ends within
    // the record, is no longer than limit and holds no control character.
    bool lastStringWasSound(int limit) const {
        const uint8_t* record = bytes + offset - CONFIG_STRING_BYTES;
        const int available = size - (offset - CONFIG_STRING_BYTES);
        for (int at = 0; at < available && at < CONFIG_STRING_BYTES; ++at) {
            if (record[at] == 0) return at <= limit;
            if (record[at] < 0x20 || record[at] == 0x7F) return false;
        }
        return false;
    }

    bool readByte(int16_t& option) {
        if (remaining() == 0) return false;
        option = bytes[offset++];
        return true;
    }
};

// The names the dialogs give the settings, in file order.
constexpr const char* STRING_LABELS[] = {
    "Download area", "Reply area", "Save area", "Work area", "Work Directory",
    "Packet Extension", "Editor command", "Terminal Path", "Terminal command", "Tag Line",
};
struct OptionRange {
    const char* label;
    int lowest, highest;
};
// Colour mode takes any value (all but 1 are black and white), and so does
// the Auto Update count (0 or less turns Auto Update back to At Close).
constexpr OptionRange OPTION_RANGES[] = {
    {"Compression", 1, 3},        {"Quote Style", 0, 1},    {"Color", 0, 255},
    {"Formatted Reply", 0, 1},    {"Line Length", 20, 79},  {"Break Length", 20, 79},
    {"Update Mode", 0, 2},        {"Auto Update count", 0, 255}, {"Conference scope", 0, 1},
};
static_assert(sizeof STRING_LABELS / sizeof STRING_LABELS[0] == STRING_COUNT);
static_assert(sizeof OPTION_RANGES / sizeof OPTION_RANGES[0] == OPTION_COUNT);

ConfigVariant versionVariant(const char* record) {
    return std::strstr(record, "fx") ? CONFIG_FX : CONFIG_VERSIONED;
}

}  // namespace

void defaultConfig(Config& record, const char* startupDir) {
    // Options not set below stay 0: initials quoting, black and white, unformatted replies, no
    // updates, your conferences.
    std::memset(&record, 0, sizeof record);
    for (char* area : {record.downloadArea, record.replyArea, record.saveArea, record.workArea})
        setString(area, startupDir);
    setString(record.workDirName, DEFAULT_WORK_DIR_NAME);
    setString(record.packetExt, "QWK");
    setString(record.editorCommand, defaultEditor());
    record.compression = COMPRESSION_PKZIP;
    record.formatLineLength = 68;
    record.formatBreakLength = 58;
}

ConfigVariant decodeConfig(const uint8_t* bytes, int size, Config& record, std::vector<std::string>* badFields) {
    if (size <= 0) return CONFIG_NO_VERSION;
    RecordReader reader{bytes, size, 0};
    ConfigVariant variant = CONFIG_NO_VERSION;
    if (std::isdigit(bytes[0])) {
        char version[CONFIG_STRING_BYTES + 1];  // the whole record, even without a NUL
        reader.readString(version, CONFIG_STRING_BYTES);
        variant = versionVariant(version);
    }
    const Config defaults = record;
    for (int index = 0; index < STRING_COUNT; ++index) {
        StringField field = STRING_FIELDS[index];
        const int limit = field == &Config::tagline ? TAGLINE_MAX_CHARS : CONFIG_STRING_BYTES - 1;
        if (!reader.readString(record.*field, limit)) return variant;
        if (!badFields || reader.lastStringWasSound(limit)) continue;
        std::memcpy(record.*field, defaults.*field, CONFIG_STRING_BYTES);
        badFields->push_back(STRING_LABELS[index]);
    }
    for (int index = 0; index < OPTION_COUNT; ++index) {
        int16_t Config::*option = OPTION_FIELDS[index];
        if (!reader.readByte(record.*option)) break;
        const OptionRange& range = OPTION_RANGES[index];
        if (!badFields || (record.*option >= range.lowest && record.*option <= range.highest)) continue;
        record.*option = defaults.*option;
        badFields->push_back(range.label);
    }
    return variant;
}

std::string configLayoutProblem(const std::vector<uint8_t>& start, long size) {
    // The seven zero bytes at the end are never read, so a file may lack them.
    const auto fits = [size](int layout) { return size <= layout && size >= layout - TRAILING_ZERO_BYTES; };
    const bool versioned = !start.empty() && std::isdigit(start[0]);
    if (fits(versioned ? CONFIG_FILE_BYTES : CONFIG_FILE_BYTES - CONFIG_STRING_BYTES)) return "";
    // A file of the full size that lacks its version is not one shifted
    // down by the missing record either.
    if (fits(CONFIG_FILE_BYTES)) return "does not begin with its version number";
    return "is " + std::to_string(size) + " bytes long instead of " + std::to_string(CONFIG_FILE_BYTES);
}

void encodeConfig(const Config& record, bool fxVariant, uint8_t out[CONFIG_FILE_BYTES]) {
    std::memset(out, 0, CONFIG_FILE_BYTES);
    char* cursor = reinterpret_cast<char*>(out);
    // Gives "1.6" or "1.6fx"; decodeConfig relies on the leading digit and on the "fx".
    std::strcpy(cursor, PROGRAM_VERSION);
    if (fxVariant) std::strcat(cursor, "fx");
    for (StringField field : STRING_FIELDS) {
        cursor += CONFIG_STRING_BYTES;
        copyText(cursor, CONFIG_STRING_BYTES, boundedText(record.*field, CONFIG_STRING_BYTES));
    }
    // The options start at 11 * 80 = 880 and take one byte each, so just 0 to 255 can be stored.
    // They end before 889, and the seven bytes left keep their zeros from the memset.
    uint8_t* options = out + (STRING_COUNT + 1) * CONFIG_STRING_BYTES;
    for (int16_t Config::*option : OPTION_FIELDS) *options++ = static_cast<uint8_t>(record.*option & 0xFF);
}

}  // namespace brindlex
