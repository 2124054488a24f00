// The three directories the whole run goes by, set once at start-up, and
// what an exit signal must clean up (exit_cleanup.h sets it).
#pragma once

#include <limits.h>
#include <signal.h>

#include <string>

namespace brindlex {

struct ProcessDirs {
    std::string initial;    // the current directory at start, which stays the program's own
    std::string startup;    // home of BRINDLEX.INI and the default of the areas; no trailing '/'
    std::string processor;  // the user's shell ($SHELL, else /bin/sh), run by "Shell to Dos"
};

// Fixed records, as a signal handler reads them.
struct ExitCleanup {
    volatile sig_atomic_t dirSet;
    volatile sig_atomic_t programGroup;  // -1 for none
    char dir[PATH_MAX];
};

// process_dirs.cpp
ProcessDirs& processDirs();
ExitCleanup& exitCleanup();
inline const char* initialDir() { return processDirs().initial.c_str(); }
inline const char* startupDir() { return processDirs().startup.c_str(); }
inline const char* commandProcessor() { return processDirs().processor.c_str(); }

}  // namespace brindlex
