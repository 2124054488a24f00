// The quote formatter on the answered message's lines, in code page 437
// and in UTF-8. The input is four settings bytes (style and UTF-8,
// formatting, line length, break length as a
// settings file may hold them), then the author, the recipient, the date
// and the message lines, each ended by a line feed.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "composer/quote.h"
#include "config/config.h"
#include "fuzz_input.h"
#include "qwk/message_index.h"
#include "services/cp437.h"

using namespace brindlex;

namespace {

std::string nextLine(const std::string& text, size_t& at) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end < text.size() ? end + 1 : end;
    return line;
}

// ASCII, or UTF-8 throughout.
bool isUtf8Text(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; }) ||
           isUtf8InPractice(text);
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
    // The same lines as UTF-8 (bit 1 of the first byte): no byte of the
    // formatter's own may split a character.
    if (data[0] & 2) {
        std::vector<std::string> utf8;
        for (int i = 0; i < lines.lineCount; ++i) utf8.emplace_back(messageLine(lines, i));
        std::string quote = quoteText(author, recipient, date, utf8, quoteSettingsFromConfig(), true);
        bool valid = isUtf8Text(author) && isUtf8Text(recipient) && isUtf8Text(date);
        for (const std::string& line : utf8) valid = valid && isUtf8Text(line);
        if (valid && !isUtf8Text(quote)) __builtin_trap();
    }
    return 0;
}
