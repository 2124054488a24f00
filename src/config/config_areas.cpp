// Where the areas are, and keeping those the user's files live in out of
// the work directory, which is emptied at every close.
#include <string>

#include "config/config.h"
#include "config/work_owner.h"

namespace brindlex {

namespace {

// The index order, download, reply, save, must match the arrays in areaField and isAreaInWorkDir;
// an area outside 0..2 reads past the end, as none of them checks it.
constexpr const char* AREA_LABELS[] = {"Download area", "Reply area", "Save area"};

}  // namespace

const char* areaLabel(int area) { return AREA_LABELS[area]; }

char* areaField(Config& record, int area) {
    char* const fields[] = {record.downloadArea, record.replyArea, record.saveArea};
    return fields[area];
}

// With start-up directory "/home/u", "mail" gives "/home/u/mail/" and an empty area gives
// "/home/u/". The base always gets its '/', so directory is never empty when back() is called
// below.
std::string areaDirectory(const char* area, const std::string& startupDir) {
    std::string directory = area;
    if (directory.empty() || directory[0] != '/') {
        std::string base = startupDir;
        if (base.empty() || base.back() != '/') base += '/';
        directory = base + directory;
    }
    if (directory.back() != '/') directory += '/';
    return directory;
}

// Unlike areaDirectory, the result has no '/' at its end.
std::string workDirOf(const Config& record, const std::string& startupDir) {
    if (!isPlainDirectoryName(record.workDirName)) return "";
    return areaDirectory(record.workArea, startupDir) + record.workDirName;
}

bool isAreaInWorkDir(const Config& record, int area, const std::string& startupDir) {
    std::string workDir = workDirOf(record, startupDir);
    const char* const directories[] = {record.downloadArea, record.replyArea, record.saveArea};
    // Without a plain work directory name workDir is empty, and no area counts as inside it.
    return !workDir.empty() && isSameOrInside(areaDirectory(directories[area], startupDir), workDir);
}

// Stops at the first match, so later areas may lie inside as well.
int areaInWorkDir(const Config& record, const std::string& startupDir) {
    for (int area = 0; area < CHECKED_AREAS; ++area)
        if (isAreaInWorkDir(record, area, startupDir)) return area;
    return NO_AREA;
}

}  // namespace brindlex
