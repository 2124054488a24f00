// The words of the command line, split at NUL bytes, as the shell hands
// them over.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "shell/command_line.h"

using namespace brindlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes = bytesOf(data, size);
    std::vector<std::string> words{"brindlex"};
    for (size_t start = 0; start <= bytes.size();) {
        size_t end = bytes.find('\0', start);
        if (end == std::string::npos) end = bytes.size();
        words.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    argv.push_back(nullptr);
    CommandLine line = parseCommandLine(static_cast<int>(words.size()), argv.data());
    if (line.action == BAD_USAGE && line.problem.empty()) __builtin_trap();  // a complaint always says what
    return 0;
}
