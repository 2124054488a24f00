// The quote formatter on the answered message's lines. The input is four
// settings bytes (style, formatting, line length, break length as a
// settings file may hold them), then the author, the recipient, the date
// and the message lines, each ended by a line feed.
#include <cstdint>
#include <cstring>
#include <string>

#include "composer/quote.h"
#include "config/config.h"
#include "fuzz_input.h"
#include "qwk/message_index.h"

namespace {

std::string nextLine(const std::string& text, size_t& at) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end < text.size() ? end + 1 : end;
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    Config& settings = config();
    settings.quoteStyle = static_cast<int16_t>(data[0] & 1);
    settings.formattedReply = static_cast<int16_t>(data[1] & 1);
    settings.formatLineLength = static_cast<int8_t>(data[2]);
    settings.formatBreakLength = static_cast<int8_t>(data[3]);
    std::string text = bytesOf(data + 4, size - 4);
    size_t at = 0;
    std::string author = nextLine(text, at), recipient = nextLine(text, at), date = nextLine(text, at);
    // As the reader holds them: each line up to 80 bytes, shown up to a NUL.
    MessageLines lines{};
    while (at < text.size()) {
        std::string line = nextLine(text, at).substr(0, MESSAGE_LINE_WIDTH);
        line = line.substr(0, line.find('\0'));
        lines.spans.push_back({static_cast<uint32_t>(lines.text.size()), static_cast<uint32_t>(line.size())});
        lines.text += line;
    }
    lines.lineCount = static_cast<int32_t>(lines.spans.size());
    quoteText(author, recipient, date, lines, quoteSettingsFromConfig());
    return 0;
}
