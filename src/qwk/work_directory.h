// The work directory a packet is unpacked into, from the settings: the
// open fills it, the close and the shutdown empty it. The program never
// changes into it: every file of the open packet is reached by a path made
// from it, and an outside program that works on those files starts in it.
#pragma once

#include <string>

#include "config/config.h"

namespace brindlex {

// work_directory.cpp
// workArea + workDirName, made absolute against startupDir; empty when
// workDirName is not a plain name (empty, "." or "..", or holding a '/').
std::string workDirectoryOf(const Config& settings, const std::string& startupDir);
// A file of the work directory: a bare name joined to workDir, an absolute
// path as it stands; empty when there is no work directory.
std::string workFilePath(const std::string& workDir, const std::string& name);

}  // namespace brindlex
