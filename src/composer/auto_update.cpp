/*
 * Counts stored replies in automatic update mode; at the configured number it closes the packet
 * for an update and restarts from zero.
 */
#include "composer/reply_record.h"
#include "config/config.h"
#include "qwk/close_packet.h"
#include "qwk/screens/close_screen.h"

namespace brindlex {

void countAutoUpdate() {
    const Config& settings = config();
    if (settings.updateMode != UPDATE_AUTO) return;
    int& count = repliesSinceUpdate();
    ++count;
    if (count < settings.autoUpdateCount) return;
    closePacketOnScreen(CLOSE_UPDATE);
    count = 0;
}

}  // namespace brindlex
