// The floor of a terminal reader's cost per key: reads each key from the
// terminal in raw mode and answers with a fixed screen of the given size
// (the bytes a reader writes for one message), nothing else, until q. The
// benchmarks run it in the same kind of pane as the readers.
// Usage: bench_floor BYTES
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    size_t bytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1200;
    if (bytes < 4) bytes = 4;
    termios mode;
    if (tcgetattr(0, &mode) == 0) {
        cfmakeraw(&mode);
        tcsetattr(0, TCSANOW, &mode);
    }
    std::string screen = "\033[H" + std::string(bytes - 3, 'x');
    char keys[64];
    for (;;) {
        pollfd input{0, POLLIN, 0};
        if (poll(&input, 1, -1) < 0) return 1;
        ssize_t got = read(0, keys, sizeof keys);
        if (got <= 0 || std::memchr(keys, 'q', static_cast<size_t>(got))) return 0;
        if (write(1, screen.data(), screen.size()) < 0) return 1;
    }
}
