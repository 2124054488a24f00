// mkpacket: writes QWK packets for demos and benchmarks with the fixture
// builder and the real archivers.
//   mkpacket --sample DIR                the demo's packet, DIR/BRINDLE.QWK
//   mkpacket --big MESSAGES CONFERENCES [LINES] [--compression N] FILE
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fixture/fixture.h"

namespace {

// Exit status 2 marks a wrong command line, apart from the 1 that build returns when the packet
// cannot be written.
int usage() {
    std::fprintf(stderr,
                 "usage: mkpacket --sample DIR\n"
                 "       mkpacket --big MESSAGES CONFERENCES [LINES] [--compression 1|2|3] FILE\n");
    return 2;
}

int build(const fixture::Packet& packet, int compression, const std::string& path) {
    if (!fixture::buildPacket(packet, compression, path)) {
        std::fprintf(stderr, "mkpacket: cannot build %s\n", path.c_str());
        return 1;
    }
    // Only the finished path goes to standard output; errors go to standard error, so a script can
    // capture the path.
    std::printf("%s\n", path.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--sample") == 0) {
        std::error_code ignored;
        std::filesystem::create_directories(argv[2], ignored);
        fixture::Packet packet = fixture::samplePacket();
        return build(packet, 1, std::string(argv[2]) + "/" + packet.bbsId + ".QWK");
    }
    if (argc >= 5 && std::strcmp(argv[1], "--big") == 0) {
        int messages = std::atoi(argv[2]), conferences = std::atoi(argv[3]), lines = 32, compression = 1;
        std::string path;
        // The last argument is the file, and an earlier one that is not the compression option is
        // the line count. "500 10 40 --compression 2 big.qwk" gives 40 lines, compression 2 and
        // big.qwk; without a count it stays 32.
        for (int i = 4; i < argc; ++i) {
            if (std::strcmp(argv[i], "--compression") == 0 && i + 1 < argc) compression = std::atoi(argv[++i]);
            else if (i + 1 < argc) lines = std::atoi(argv[i]);
            else path = argv[i];
        }
        // atoi returns 0 for text that is not a number, so such counts end in the usage message
        // too.
        if (messages <= 0 || conferences <= 0 || path.empty()) return usage();
        return build(fixture::bigPacket(messages, conferences, lines), compression, path);
    }
    return usage();
}
