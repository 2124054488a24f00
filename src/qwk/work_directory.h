// The work directory a packet is unpacked into, from the settings: the
// open fills it, the close and the shutdown empty it.
#pragma once

#include <string>

// work_directory.cpp
// workArea + workDirName; empty when workDirName is not a plain name (empty,
// "." or "..", or holding a '/').
std::string workDirectory();
