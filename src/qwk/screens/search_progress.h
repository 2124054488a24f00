// A search of the packet that takes more than one step shows how far it
// is in a window, and Esc stops it there.
#pragma once

#include <cstddef>

#include "qwk/packet_search.h"

namespace brindlex {

// search_progress.cpp
// Runs the search to its end, or until Esc; false when Esc stopped it
// (what it found so far is kept in it). stepBytes as for
// continuePacketSearch.
bool runSearchWithProgress(PacketSearch& search, size_t stepBytes = SEARCH_STEP_BYTES);

}  // namespace brindlex
