// The "Choose Conference" list of the open packet's conferences, for the
// reader and for the destination of a new message.
#pragma once

#include <cstdint>

namespace brindlex {

// What pickConference gives when F2 asked for Find, or Alt-R for the
// stored replies, instead of a choice.
constexpr int16_t PICK_FIND = -1;
constexpr int16_t PICK_REPLIES = -2;

// conference_pick.cpp. The 1-based table position chosen; 0 when the list
// was left or is empty; with withFind (the list for reading), PICK_FIND
// when F2 was pressed and PICK_REPLIES when Alt-R was.
int pickConference(bool withFind = false);

}  // namespace brindlex
