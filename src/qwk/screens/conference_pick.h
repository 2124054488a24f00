// The "Choose Conference" list of the open packet's conferences, for the
// reader and for the destination of a new message.
#pragma once

#include <cstdint>

// conference_pick.cpp. The 1-based table position chosen; 0 when the list
// was left or is empty.
int16_t pickConference();
