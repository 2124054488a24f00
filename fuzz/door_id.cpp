// DOOR.ID: the Lakota door's name and its control message kinds.
#include <cstdint>

#include "fuzz_input.h"
#include "qwk/door_id.h"

using namespace brindlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterFuzzWorkDir();
    writeMember("DOOR.ID", data, size);
    detectLakotaDoor();
    readControlInfo();
    return 0;
}
