#include "reader/conference_list.h"

#include <cstdio>

#include "qwk/message_index.h"
#include "qwk/packet.h"
#include "qwk/screens/conference_pick.h"
#include "reader/reader_screen.h"
#include "ui/events.h"

int16_t chooseConference() {
    int16_t chosen = pickConference();
    if (chosen < 1) return chosen;
    if (openPacketState().conferences[chosen - 1].messageCount < 1) return -1;
    loadConferenceIndex(chosen - 1);
    return chosen;
}

void readQwkMail() {
    if (!packetInfo().packetOpen) return;
    for (;;) {
        int16_t chosen = chooseConference();
        if (chosen == 0) return;
        if (chosen > 0) runReader();
        mouseShow();
    }
}

void readPersonalMail() {
    const OpenPacket& packet = openPacketState();
    int slot = packet.info.personalSlot;
    if (!packet.info.packetOpen || slot == 0 || packet.conferences[slot].messageCount < 1) return;
    loadConferenceIndex(slot);
    runReader();
}
