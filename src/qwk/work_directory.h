// The files of the work directory a packet is unpacked into (the session
// holds the directory): the open fills it, the close and the shutdown
// empty it. The program never changes into it: every file of the open
// packet is reached by a path made from it, and an outside program that
// works on those files starts in it.
#pragma once

#include <string>

namespace brindlex {

// work_directory.cpp
// A file of the work directory: a bare name joined to workDir, an absolute
// path as it stands; empty when there is no work directory.
std::string workFilePath(const std::string& workDir, const std::string& name);

}  // namespace brindlex
