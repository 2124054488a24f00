// The boxes that tell why a setting was not taken: a damaged BRINDLEX.INI
// at start-up, and a work directory that would endanger the user's files.
#include <string>

#include "config/config.h"
#include "config/dialogs/dialog_frame.h"
#include "config/dialogs/dialogs.h"
#include "ui/events.h"

namespace brindlex {

namespace {

// The text goes to the box as it is, so callers break it into lines first. The pointer is shown
// last, once the notice has been answered.
void showSettingsNotice(const char* title, const std::string& text) {
    showProblemNotice(title, text.c_str());
    mouseShow();
}

// The separator goes in only when the text already holds something, so "A" and "B" give "A, B" and
// an empty list gives an empty text.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

void showForeignWorkDir(const std::string& workDir) {
    // Only the path is wrapped, since the other lines carry their own breaks. With a path of one
    // line the text has five lines, which raises the box's top from row 8 to row 7.
    showSettingsNotice("Work Directory", "The work directory\n\r" + wrapText(workDir) +
                                     "\n\ralready holds files that Brindlex did not put there. It is\n\r"
                                     "emptied at every close, so it is not used: choose\n\r"
                                     "another one in Configure, Directories.");
}

void showAreaInWorkDir(int area) {
    showSettingsNotice("Directories", wrapText(std::string("The ") + areaLabel(area) +
                                       " cannot be the work directory or lie inside it: the work "
                                       "directory is emptied at every close. The change was not taken."));
}

void tellConfigProblems() {
    const ConfigReport& report = configReport();
    if (report.empty()) return;
    // A problem with the file as a whole takes precedence: the single fields are then not listed.
    std::string text = report.fileProblem.empty()
                           ? "These settings of BRINDLEX.INI could not be used and have their defaults: " +
                                 joined(report.badFields) + "."
                           : "BRINDLEX.INI " + report.fileProblem + ", so the defaults are used.";
    // Each part is wrapped by itself, so the kept file's path starts on a line of its own.
    text = wrapText(text);
    if (!report.keptAs.empty()) text += "\n\rThe file is kept as\n\r" + wrapText(report.keptAs);
    if (!report.keepProblem.empty()) text += "\n\r" + wrapText("The file could not be kept aside: " + report.keepProblem);
    showSettingsNotice("Settings", text);
}

}  // namespace brindlex
