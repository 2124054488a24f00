// What an exit signal (the terminal closed, SIGTERM, Ctrl-C) must undo
// before the program ends: the private directory a step works in (a reply
// packet being packed) and the outside program it waits for, whose process
// group would go on writing there. The signal handler reads them, so they
// are set here into fixed records, and the clean-up calls only what a
// handler may.
#pragma once

#include <string>

namespace brindlex {

// exit_cleanup.cpp
// The directory removed, tree and all, at an exit signal; "" for none. A
// path too long to hold is not taken.
void setExitCleanupDir(const std::string& dir);
// The outside program being waited for (its process group); -1 for none.
// It is killed at an exit signal only while a directory is set.
void setExitCleanupProgram(int processGroup);
// From a signal handler: the program killed and reaped, then the
// directory removed. Async-signal-safe.
void runExitCleanup();

}  // namespace brindlex
