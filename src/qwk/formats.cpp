/*
 * Converts between the fixed binary or blank-padded fields of the QWK layouts and ordinary numbers
 * and strings. The functions share no state, and the field readers stay within the size they are
 * given, since a field need not end in a NUL.
 */
#include "qwk/formats.h"

#include <cstdio>

namespace brindlex {

uint32_t mbfToLong(const uint8_t bytes[4]) {
    int exponent = bytes[3];
    // 0 is the number zero; below 129 the value is a fraction; above 152
    // it would not fit the 24 bits a block number can have in an index.
    if (exponent < 129 || exponent > 152) return 0;
    // The top bit of the third byte holds the sign; it is replaced by the leading 1 the format
    // leaves out. Bytes 00 00 20 84 give mantissa 0xA00000 and exponent 132, and shifting right by
    // 20 gives 10.
    uint32_t mantissa = bytes[0] | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2] | 0x80) << 16);
    return mantissa >> (152 - exponent);
}

std::string indexFileName(int conferenceNumber) {
    char name[16];
    std::snprintf(name, sizeof name, conferenceNumber <= 999 ? "%03d.ndx" : "%04d.ndx", conferenceNumber);
    return name;
}

std::string personalIndexFileName() { return "PERSONAL.ndx"; }

uint16_t headerConference(const QwkHeader& header) {
    return uint16_t(header.conference[0] | (header.conference[1] << 8));
}

void setHeaderConference(QwkHeader& header, uint16_t conference) {
    header.conference[0] = uint8_t(conference & 0xFF);
    header.conference[1] = uint8_t(conference >> 8);
}

long fieldNumber(const char* field, int size) {
    int at = 0;
    while (at < size && (field[at] == ' ' || field[at] == '\t')) ++at;
    long value = 0;
    for (; at < size && field[at] >= '0' && field[at] <= '9'; ++at) {
        // The largest value let through becomes at most 1000000009, which fits a 32-bit long.
        if (value > 100000000L) break;  // no field is that wide; never overflow
        value = value * 10 + (field[at] - '0');
    }
    return value;
}

std::string fieldText(const char* field, int size) { return std::string(field, size_t(size)); }

// Trailing NULs go as well as blanks; a NUL inside the text stays.
std::string fieldTextTrimmed(const char* field, int size) {
    int end = size;
    while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == '\0')) --end;
    return std::string(field, size_t(end));
}

uint32_t countNdxRecords(const uint8_t* data, size_t size) {
    uint32_t count = 0;
    for (size_t at = 0; at < size; at += sizeof(NdxRecord)) {
        bool endMark = true;
        for (size_t i = 0; i < sizeof(NdxRecord); ++i) {
            // Seven bytes 01 count as two records, while a leftover of one to four 0x1A bytes
            // reads as the end mark.
            uint8_t byte = at + i < size ? data[at + i] : 0x1A;
            if (byte != 0x1A) endMark = false;
        }
        if (endMark) break;
        ++count;
    }
    return count;
}

}  // namespace brindlex
