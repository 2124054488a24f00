// The three directories the whole run goes by, set once at start-up.
#pragma once

#include <string>

struct ProcessDirs {
    std::string initial;    // the current directory at start, restored at exit
    std::string startup;    // home of BRINDLEX.INI and the default of the areas; no trailing '/'
    std::string processor;  // the user's shell ($SHELL, else /bin/sh), run by "Shell to Dos"
};

// process_dirs.cpp
ProcessDirs& processDirs();
inline const char* initialDir() { return processDirs().initial.c_str(); }
inline const char* startupDir() { return processDirs().startup.c_str(); }
inline const char* commandProcessor() { return processDirs().processor.c_str(); }
