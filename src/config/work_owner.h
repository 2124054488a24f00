// The work directory is emptied at every close, so only a directory that
// carries this program's mark is ever emptied or removed; and the paths
// compared to keep the user's areas out of it.
#pragma once

#include <string>

namespace brindlex {

constexpr const char* WORK_MARK_NAME = ".BRINDLEX-WORK";
enum WorkDirState {
    WORK_ABSENT,         // nothing there yet: it can be made
    WORK_OURS,           // made (or taken over empty) by this program
    WORK_EMPTY,          // an empty directory without the mark: it can be taken over
    WORK_FOREIGN,        // a directory with files of someone else's: never touched
    WORK_NOT_DIRECTORY,  // a file, or a path that cannot be looked at
};
WorkDirState workDirState(const std::string& dir);
bool isOwnWorkDir(const std::string& dir);
// Makes the directory (mode 0700), or takes over an empty one, and marks it
// as the program's own. False when it is foreign or cannot be made.
bool claimWorkDir(const std::string& dir);
// At exit: once nothing but the mark is left, a directory the program made
// is removed; one it took over stays, without the mark. With files left in
// it the mark stays, so the next open recovers them.
void releaseWorkDir(const std::string& dir);
// The absolute path with ".", ".." and links resolved as far as it exists.
std::string canonicalPath(const std::string& path);
// True when path is dir or lies inside it.
bool isSameOrInside(const std::string& path, const std::string& dir);

}  // namespace brindlex
