// The names of a work directory's listing, one a line, as opening a packet
// picks each conference's index file among them.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "qwk/message_sources.h"

using namespace brindlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = bytesOf(data, size);
    std::vector<std::string> names;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        names.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (const auto& [conference, name] : findIndexMembers(names)) {
        // Every choice is a listed name that stands for its conference.
        if (conference < 0 || conference > 65535 || indexNameConference(name) != conference) __builtin_trap();
    }
    return 0;
}
