// The Configure dialogs that edit directories, command lines and texts.
#include <cstring>
#include <string>

#include "config/color_scheme.h"
#include "config/config.h"
#include "config/dialogs/dialog_frame.h"
#include "config/dialogs/dialogs.h"
#include "config/work_owner.h"
#include "services/process_dirs.h"

namespace brindlex {

namespace {

// Directory fields stop one short of the 79 characters a setting holds, so
// that the trailing '/' always fits.
constexpr int16_t DIRECTORY_MAX_LENGTH = CONFIG_STRING_BYTES - 2;
constexpr int16_t LONGEST_SETTING = CONFIG_STRING_BYTES - 1;
constexpr int16_t TERMINAL_COMMAND_MAX_LENGTH = 56;
constexpr int16_t TAGLINE_MAX_LENGTH = 56;
constexpr int16_t WORK_DIR_NAME_WIDTH = 13;
constexpr int16_t PACKET_EXT_WIDTH = 3;

// The yellow-on-grey layout of the Editor, Terminal and Tagline dialogs.
DialogLayout yellowDialog(int16_t left, int16_t top, int16_t right, int16_t bottom,
                          const char* title, const char* text) {
    const ColorScheme& scheme = colorScheme();
    return {left, top, right, bottom, scheme.yellow, scheme.lightGray, 0,
            title, scheme.blackOnWhite, text};
}

// Edits a directory setting; an accepted one ends with '/' unless empty.
bool editDirectory(EntryField& field, char* directory) {
    if (!editSetting(field, directory)) return false;
    anchorDir(directory);
    normalizeDir(directory);
    return true;
}

// An area is taken only while it stays out of the work directory, which is
// emptied at every close; a refused one is told and offered again.
bool editArea(EntryField& field, Config& settings, int area) {
    char* directory = areaField(settings, area);
    for (;;) {
        char before[CONFIG_STRING_BYTES];
        std::memcpy(before, directory, sizeof before);
        if (!editDirectory(field, directory)) return false;
        if (!isAreaInWorkDir(settings, area, startupDir())) return true;
        std::memcpy(directory, before, sizeof before);
        showAreaInWorkDir(area);
        prefillEntryField(field, directory);
    }
}

// The work area and the name of the work directory in it, taken together
// only when that directory is the program's to use (absent, empty or its
// own) and holds none of the other areas; else told, and offered again.
void editWorkDirectory(EntryField& areaField, EntryField& nameField, Config& settings) {
    for (;;) {
        Config before = settings;
        if (!editDirectory(areaField, settings.workArea)) return;
        char typed[CONFIG_STRING_BYTES];
        std::memcpy(typed, settings.workDirName, sizeof typed);
        if (editSetting(nameField, typed) && isPlainDirectoryName(typed))
            std::memcpy(settings.workDirName, typed, sizeof typed);
        int area = areaInWorkDir(settings, startupDir());
        std::string workDir = workDirOf(settings, startupDir());
        bool foreign = workDirState(workDir) == WORK_FOREIGN;
        if (area == NO_AREA && !foreign) return;
        settings = before;
        if (foreign) {
            showForeignWorkDir(workDir);
        } else {
            showAreaInWorkDir(area);
        }
        prefillEntryField(areaField, settings.workArea);
        prefillEntryField(nameField, settings.workDirName);
    }
}

// A dialog whose one field edits one setting in place.
void editOneSetting(const DialogLayout& layout, EntryField field, char* setting) {
    OpenDialog dialog;
    openDialog(dialog, layout);
    prefillEntryField(field, setting);
    editSetting(field, setting);
    closeDialog(dialog);
}

}  // namespace

void editDirectories(bool packetOpen) {
    const ColorScheme& scheme = colorScheme();
    Config& settings = config();
    OpenDialog dialog;
    openDialog(dialog, {10, 3, 69, 19, scheme.black, scheme.lightGray, 0, "Configure Directories",
                        scheme.redOnWhite,
                        "\n\n\r     Download area :\n\n\r        Reply area :\n\n\r         Save area :"
                        "\n\n\r         Work area :\n\n\n\r    Work Directory :"});
    char* const areas[] = {settings.downloadArea, settings.replyArea, settings.saveArea,
                           settings.workArea};
    EntryField areaFields[4];
    for (int index = 0; index < 4; ++index) {
        areaFields[index] = dialogField(static_cast<int16_t>(4 + 2 * index), 26, 26, ENTRY_LONG,
                                        DIRECTORY_MAX_LENGTH);
        prefillEntryField(areaFields[index], areas[index]);
    }
    EntryField workName = dialogField(13, 26, WORK_DIR_NAME_WIDTH, ENTRY_UPPER, WORK_DIR_NAME_WIDTH);
    prefillEntryField(workName, settings.workDirName);

    int index = 0;
    while (index < CHECKED_AREAS && editArea(areaFields[index], settings, index)) ++index;
    if (index == CHECKED_AREAS && !packetOpen) editWorkDirectory(areaFields[3], workName, settings);
    closeDialog(dialog);
}

void editEditorCommand() {
    editOneSetting(yellowDialog(6, 6, 73, 12, "Configure Editor", "\n\n\r Enter Editor Command ..."),
                   dialogField(4, 35, 28, ENTRY_LONG, LONGEST_SETTING), config().editorCommand);
}

void editTerminal() {
    Config& settings = config();
    OpenDialog dialog;
    openDialog(dialog, yellowDialog(6, 6, 74, 14, "Configure Terminal",
                                    "\n\n\rEnter Terminal Command ...\n\n\rEnter Terminal Path"));
    EntryField command = dialogField(4, 35, 28, ENTRY_LONG, TERMINAL_COMMAND_MAX_LENGTH);
    EntryField path = dialogField(6, 35, 28, ENTRY_LONG, LONGEST_SETTING);
    prefillEntryField(command, settings.terminalCommand);
    prefillEntryField(path, settings.terminalPath);
    if (editSetting(command, settings.terminalCommand)) editDirectory(path, settings.terminalPath);
    closeDialog(dialog);
}

void editTagline() {
    editOneSetting(yellowDialog(6, 5, 74, 12, "Edit Tag Line", "\n\rEdit Tag Line"),
                   dialogField(5, 7, 56, ENTRY_LONG, TAGLINE_MAX_LENGTH), config().tagline);
}

void editPacketExtension() {
    editOneSetting({18, 6, 62, 15, colorScheme().black, LIGHT_GRAY_IN_BOTH_SCHEMES, -1, "Qwk Packet Extension",
                    TITLE_BLACK_ON_BRIGHT_WHITE,
                    "\n\r Enter Qwk Packet Extension...\n\n\r      Packet Extension :"
                    "\n\n\n\r          Press <ESC> to Quit"},
                   dialogField(5, 30, PACKET_EXT_WIDTH, ENTRY_LONG_UPPER, PACKET_EXT_WIDTH), config().packetExt);
}

}  // namespace brindlex
