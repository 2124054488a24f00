// The notice that follows a stored add or drop request of the Lakota door.
#pragma once

#include <cstdint>

namespace brindlex {

enum QueueChange : int16_t { QUEUE_ADDED, QUEUE_DROPPED };

// queue_notice.cpp
// "The Selected Conference Has Been Added To / Dropped From Your Queue".
void showQueueChange(QueueChange change);

}  // namespace brindlex
