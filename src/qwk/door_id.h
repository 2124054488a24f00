// The Lakota mail door of Spitfire boards names itself in DOOR.ID; these
// read what the packet's DOOR.ID says about the door and its control
// messages.
#pragma once

#include <cstdint>
#include <string>

#include "qwk/packet.h"

namespace brindlex {

constexpr int DOOR_LINE_CHARS = 79;
constexpr int CONTROL_NAME_CHARS = 24;

// door_id.cpp. Both read DOOR.ID in the work directory and return 0 when
// there is none.
// The number of lines that begin with "DOOR=LAKOTA".
int16_t detectLakotaDoor(const std::string& workDir);
// 1 for every "CONTROLTYPE=DROP" line plus 2 for every "CONTROLTYPE=ADD"
// line; info.controlName is emptied and then set from the last
// "CONTROLNAME=" line.
int16_t readControlInfo(const std::string& workDir, PacketInfo& info);

}  // namespace brindlex
