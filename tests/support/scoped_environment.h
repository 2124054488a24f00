// Sets (or, with nullptr, unsets) an environment variable for one test and
// puts the old value back at the end of its scope.
#pragma once

#include <cstdlib>
#include <string>

namespace brindlex {

struct ScopedEnvironment {
    std::string name;
    std::string old;
    bool had;
    ScopedEnvironment(const char* variable, const char* value) : name(variable) {
        const char* before = std::getenv(variable);
        had = before != nullptr;
        if (had) old = before;
        value ? setenv(variable, value, 1) : unsetenv(variable);
    }
    ~ScopedEnvironment() { had ? setenv(name.c_str(), old.c_str(), 1) : unsetenv(name.c_str()); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
};

}  // namespace brindlex
