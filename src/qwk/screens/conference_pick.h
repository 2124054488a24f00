// The "Choose Conference" list of the open packet's conferences, for the
// reader and for the destination of a new message.
#pragma once

#include <cstdint>

// What pickConference gives when F2 asked for Find instead of a choice.
constexpr int16_t PICK_FIND = -1;

// conference_pick.cpp. The 1-based table position chosen; 0 when the list
// was left or is empty; PICK_FIND when withFind and F2 was pressed.
int pickConference(bool withFind = false);
