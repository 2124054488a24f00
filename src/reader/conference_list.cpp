/*
 * Turns a pick from the conference list into an outcome and acts on it. chooseConference loads the
 * index before it reports a conference as loaded, so the reader can start at once. readQwkMail
 * comes back to the list after each outcome until it is left; readPersonalMail goes to the reader
 * without it.
 */
#include "reader/conference_list.h"

#include "qwk/message_index.h"
#include "qwk/packet.h"
#include "qwk/screens/conference_pick.h"
#include "qwk/screens/session_access.h"
#include "reader/find.h"
#include "reader/reader_screen.h"
#include "reader/stored_list.h"
#include "ui/events.h"

namespace brindlex {

ConferenceChoice chooseConference(bool withFind) {
    int picked = pickConference(withFind);
    if (picked == PICK_FIND) return {CONFERENCE_FIND, -1};
    if (picked == PICK_REPLIES) return {CONFERENCE_REPLIES, -1};
    if (picked < 1) return {CONFERENCE_LEFT, -1};
    // Picks count from 1, table positions from 0: pick 3 is conferences[2].
    int conference = picked - 1;
    if (openPacketState().conferences[conference].messageCount < 1) return {CONFERENCE_EMPTY, conference};
    loadConferenceIndex(packetSession(), conference);
    return {CONFERENCE_LOADED, conference};
}

void readQwkMail() {
    if (!packetInfo().packetOpen) return;
    for (;;) {
        // CONFERENCE_EMPTY matches no branch below, so the list comes up again.
        ConferenceOutcome outcome = chooseConference(true).outcome;
        if (outcome == CONFERENCE_LEFT) return;
        if (outcome == CONFERENCE_LOADED) runReader();
        if (outcome == CONFERENCE_FIND) findFromConferenceList();
        if (outcome == CONFERENCE_REPLIES) showStoredReplies();
        mouseShow();
    }
}

void readPersonalMail() {
    const OpenPacket& packet = openPacketState();
    int slot = packet.info.personalSlot;
    if (!packet.info.packetOpen || slot == 0 || packet.conferences[slot].messageCount < 1) return;
    loadConferenceIndex(packetSession(), slot);
    runReader();
}

}  // namespace brindlex
