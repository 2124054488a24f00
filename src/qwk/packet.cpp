/*
 * Finds conferences in the open packet's table and formats text about the packet.
 * conferenceColumns measures the whole table first, and conferenceLine then takes those widths for
 * each line, which keeps the columns aligned down the list.
 */
#include "qwk/packet.h"

#include <algorithm>
#include <cstdio>

namespace brindlex {

namespace {

constexpr int CLASSIC_NAME_WIDTH = 15;
constexpr int CLASSIC_COUNT_WIDTH = 4;
constexpr int NUMBER_COLUMNS = 8;

int digitsOf(uint32_t value) {
    // Starts at 1 so that a count of 0 still takes a column; 400 goes to 40, then 4, giving 3.
    int digits = 1;
    while (value >= 10) value /= 10, ++digits;
    return digits;
}

}  // namespace

int listedConferenceSlot(const OpenPacket& packet, uint16_t number) {
    for (int slot = 0; slot < packet.info.conferenceCount; ++slot)
        if (packet.conferences[slot].number == number) return slot;
    return -1;
}

ConferenceColumns conferenceColumns(const OpenPacket& packet) {
    ConferenceColumns columns{CLASSIC_NAME_WIDTH, CLASSIC_COUNT_WIDTH};
    for (int slot = 0; slot < packet.info.conferenceCount; ++slot) {
        const Conference& conference = packet.conferences[slot];
        // A 20-character name widens the column to 22.
        columns.nameWidth = std::max(columns.nameWidth, static_cast<int>(conference.name.size()) + 2);
        columns.countWidth = std::max(columns.countWidth, digitsOf(conference.messageCount));
    }
    return columns;
}

std::string conferenceLine(const Conference& conference, const ConferenceColumns& columns) {
    char numbers[40];
    std::snprintf(numbers, sizeof numbers, "%*i  %*u%s", NUMBER_COLUMNS, conference.number, columns.countWidth,
                  conference.messageCount, conference.messageCount > LARGE_CONFERENCE_MESSAGES ? " *" : "");
    // A name the width cannot hold is cut, two blanks before the number.
    std::string line = conference.name.substr(0, static_cast<size_t>(std::max(columns.nameWidth - 2, 0)));
    // Pads short and cut names alike: at width 15, a 20-character name is cut to 13 and gets two
    // blanks.
    line.resize(static_cast<size_t>(columns.nameWidth), ' ');
    return line + numbers;
}

std::string boardLines(const PacketInfo& info) {
    std::string text;
    // The labels are all 18 characters long so the values line up; an empty field still leaves its
    // labelled line.
    text += std::string("        BBS Name: ") + info.bbsName + "\n";
    text += std::string("    BBS Location: ") + info.bbsLocation + "\n";
    text += std::string("BBS Phone Number: ") + info.bbsPhone + "\n";
    text += std::string("     Packet Date: ") + info.packetDate + "\n";
    text += std::string("     Packet Time: ") + info.packetTime + "\n";
    return text;
}

}  // namespace brindlex
