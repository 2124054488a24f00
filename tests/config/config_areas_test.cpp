// Where an area setting is, and which areas the work directory's check
// refuses: an empty area is the start-up directory, so it is refused only
// when that is the work directory or lies inside it.
#include <gtest/gtest.h>

#include <string>

#include "config/config.h"

using namespace brindlex;

namespace {

TEST(ConfigAreas, AnAreaIsTakenFromTheStartupDirectoryUnlessAbsolute) {
    struct Case {
        const char* area;
        const char* startupDir;
        const char* directory;
    };
    const Case cases[] = {
        {"", "/home/ann/brx", "/home/ann/brx/"},
        {"/srv/qwk/", "/home/ann/brx", "/srv/qwk/"},
        {"mail/", "/home/ann/brx", "/home/ann/brx/mail/"},
        {"mail", "/home/ann/brx", "/home/ann/brx/mail/"},  // too long for its '/' when read
        {"", "/", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(areaDirectory(c.area, c.startupDir), c.directory) << c.area;
}

TEST(ConfigAreas, AnEmptyAreaIsRefusedOnlyWhenTheStartupDirectoryIsInTheWorkDirectory) {
    const std::string startupDir = "/home/ann/brx";
    struct Case {
        const char* workArea;
        const char* workDirName;
        const char* areas[CHECKED_AREAS];  // download, reply, save
        int refused;
    };
    const Case cases[] = {
        {"/home/ann/brx/", "BRDXTEMP", {"", "", ""}, NO_AREA},
        {"", "BRDXTEMP", {"", "", ""}, NO_AREA},
        {"/home/ann/", "brx", {"", "", ""}, 0},                       // the start-up directory is the work directory
        {"/home/", "ann", {"/srv/qwk/", "", ""}, 1},                 // it lies inside the work directory
        {"/home/ann/", "br", {"/srv/qwk/", "/srv/rep/", ""}, NO_AREA},  // a neighbour, not a parent
        {"", "BRDXTEMP", {"/srv/qwk/", "", "BRDXTEMP/keep/"}, 2},   // relative: in the start-up directory
        {"/home/ann/brx/", "BRDXTEMP", {"/srv/qwk/", "/home/ann/brx/BRDXTEMP/", ""}, 1},
        {"/home/", "..", {"", "", ""}, NO_AREA},                     // no work directory at all
    };
    for (const Case& c : cases) {
        Config record;
        defaultConfig(record, startupDir.c_str());
        snprintf(record.workArea, sizeof record.workArea, "%s", c.workArea);
        snprintf(record.workDirName, sizeof record.workDirName, "%s", c.workDirName);
        for (int area = 0; area < CHECKED_AREAS; ++area)
            snprintf(areaField(record, area), CONFIG_STRING_BYTES, "%s", c.areas[area]);
        EXPECT_EQ(areaInWorkDir(record, startupDir), c.refused)
            << c.workArea << c.workDirName << " " << c.areas[0] << "|" << c.areas[1] << "|" << c.areas[2];
    }
}

}  // namespace
