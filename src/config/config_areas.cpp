// The areas the user's files live in must stay out of the work directory,
// which is emptied at every close.
#include <string>

#include "config/config.h"
#include "config/work_owner.h"

namespace brindlex {

namespace {

constexpr const char* AREA_LABELS[] = {"Download area", "Reply area", "Save area"};

}  // namespace

const char* areaLabel(int area) { return AREA_LABELS[area]; }

char* areaField(Config& record, int area) {
    char* const fields[] = {record.downloadArea, record.replyArea, record.saveArea};
    return fields[area];
}

std::string workDirOf(const Config& record) {
    if (!isPlainDirectoryName(record.workDirName)) return "";
    return std::string(record.workArea) + record.workDirName;
}

bool isAreaInWorkDir(const Config& record, int area) {
    std::string workDir = workDirOf(record);
    const char* const directories[] = {record.downloadArea, record.replyArea, record.saveArea};
    const char* directory = directories[area];
    return directory[0] == '\0' || (!workDir.empty() && isSameOrInside(directory, workDir));
}

int areaInWorkDir(const Config& record) {
    for (int area = 0; area < CHECKED_AREAS; ++area)
        if (isAreaInWorkDir(record, area)) return area;
    return NO_AREA;
}

}  // namespace brindlex
