// The program's screen read back by the tests: a row's characters as bytes
// (CP437), its attributes, and the whole screen as 25 lines for failure
// messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/console.h"

namespace brindlex {

inline std::string screenRowText(int row, int fromColumn = 1, int toColumn = 80) {
    std::string text;
    for (int column = fromColumn; column <= toColumn; ++column)
        text += static_cast<char>(cellAt(console().grid, column, row).character);
    return text;
}

inline std::vector<uint8_t> screenRowAttributes(int row, int fromColumn = 1, int toColumn = 80) {
    std::vector<uint8_t> attributes;
    for (int column = fromColumn; column <= toColumn; ++column)
        attributes.push_back(cellAt(console().grid, column, row).attribute);
    return attributes;
}

inline std::string screenDump() {
    std::string dump;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        for (char character : screenRowText(row)) {
            auto byte = static_cast<unsigned char>(character);
            dump += byte >= 0x20 && byte < 0x7F ? character : '?';
        }
        dump += '\n';
    }
    return dump;
}

}  // namespace brindlex
