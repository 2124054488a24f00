// DOOR.ID: the Lakota door's name and its control message kinds.
#include <cstdint>

#include "fuzz_input.h"
#include "qwk/door_id.h"
#include "qwk/screens/session_access.h"

using namespace brindlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterFuzzWorkDir();
    writeMember("DOOR.ID", data, size);
    detectLakotaDoor(workDirectory());
    readControlInfo(workDirectory(), packetInfo());
    return 0;
}
