// A full disk for the files this process writes: while one of these lives,
// no file may grow past the given size (writes past it fail with EFBIG
// instead of raising SIGXFSZ). Lifted by lift() or at the end of its scope.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace brindlex {

struct FileSizeLimit {
    rlimit before{};
    void (*previousHandler)(int) = SIG_DFL;
    bool set = false;

    explicit FileSizeLimit(rlim_t bytes) {
        if (getrlimit(RLIMIT_FSIZE, &before) != 0) return;
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before;
        limited.rlim_cur = bytes;
        set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    void lift() {
        if (!set) return;
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousHandler);
        set = false;
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

}  // namespace brindlex
