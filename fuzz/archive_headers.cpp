// A packet file's own listing of its members: the ZIP central directory
// and the ARJ and LHA headers, each read as opening a packet reads them.
#include <cstdint>

#include "fuzz_input.h"
#include "qwk/archive_internal.h"

using namespace brindlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterFuzzWorkDir();
    writeMember("PACKET.QWK", data, size);
    std::vector<ArchiveEntry> entries;
    readZipDirectory("PACKET.QWK", entries);
    for (ArchiveKind kind : {ARCHIVE_ARJ, ARCHIVE_LHA}) {
        if (!readArchiveHeaders("PACKET.QWK", kind, entries)) continue;
        // What the headers vouch for is a plain name, never a path.
        for (const ArchiveEntry& entry : entries)
            if (entry.name.empty() || entry.name.find_first_of("/\\") != std::string::npos) __builtin_trap();
    }
    return 0;
}
