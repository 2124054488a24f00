/*
 * Cuts a raw value to its size limit, then overwrites control characters with blanks in place.
 */
#include "qwk/field_value.h"

namespace brindlex {

namespace {

bool isC0OrDelete(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// U+0080 to U+009F in UTF-8: 0xC2 then 0x80 to 0x9F.
bool isC1At(const std::string& value, size_t at) {
    // A 0xC2 at the very end has no second byte to test and stays.
    return static_cast<unsigned char>(value[at]) == 0xC2 && at + 1 < value.size() &&
           (static_cast<unsigned char>(value[at + 1]) & 0xE0) == 0x80;
}

}  // namespace

void blankControls(std::string& value, bool utf8) {
    for (size_t at = 0; at < value.size(); ++at) {
        // A two-byte C1 character shrinks to one blank, so the value can get shorter.
        if (isC0OrDelete(static_cast<unsigned char>(value[at]))) value[at] = ' ';
        else if (utf8 && isC1At(value, at)) value.replace(at, 2, " ");
    }
}

std::string fieldValue(std::string_view raw, bool utf8) {
    std::string value(raw.substr(0, LONG_FIELD_MOST));
    blankControls(value, utf8);
    return value;
}

}  // namespace brindlex
