// Message lines as the reader would have loaded them, from text lines (each
// at most 80 characters), for tests that start with a message on the screen.
#pragma once

#include <string>
#include <vector>

#include "qwk/message_index.h"

namespace brindlex {

inline MessageLines& setMessageLines(MessageLines& lines, const std::vector<std::string>& text) {
    lines = MessageLines{};
    for (const std::string& line : text) {
        lines.spans.push_back({static_cast<uint32_t>(lines.text.size()), static_cast<uint32_t>(line.size())});
        lines.text += line;
    }
    lines.lineCount = static_cast<int32_t>(text.size());
    return lines;
}

}  // namespace brindlex
