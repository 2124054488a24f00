// TAGLINES as the user keeps it (any bytes), and the lines of a message
// whose tag line Alt-T takes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "composer/taglines.h"
#include "config/config.h"

using namespace brindlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines = parseTaglines(bytes);
    if (lines.size() > TAGLINES_MOST) __builtin_trap();
    // Each tag line fits the setting and can never end its line or start another.
    for (const std::string& line : lines) {
        if (line.empty() || line.size() > static_cast<size_t>(TAGLINE_MAX_CHARS)) __builtin_trap();
        for (char c : line)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) __builtin_trap();
    }
    std::vector<std::string> message;
    for (size_t at = 0; at < size; at += 80) message.emplace_back(bytes.substr(at, 80));
    std::string tagline = messageTagline(message);
    if (tagline.size() > static_cast<size_t>(TAGLINE_MAX_CHARS)) __builtin_trap();
    return 0;
}
