// The list of the open packet's conferences, and the two Mail commands
// that read them.
#pragma once

namespace brindlex {

// What choosing a conference to read came to.
enum ConferenceOutcome {
    CONFERENCE_LEFT,    // the list was left, or it is empty
    CONFERENCE_EMPTY,   // the conference chosen has no messages
    CONFERENCE_LOADED,  // its index is loaded for the reader
    CONFERENCE_FIND,    // F2 asked to find a text in the packet
    CONFERENCE_REPLIES, // Alt-R asked for the stored replies
};

struct ConferenceChoice {
    ConferenceOutcome outcome;
    int conference;  // table position of the one chosen; -1 when the list was left
};

// conference_list.cpp
// withFind: F2 in the list asks for Find (CONFERENCE_FIND), Alt-R for the
// stored replies (CONFERENCE_REPLIES).
ConferenceChoice chooseConference(bool withFind = false);
// Mail "Qwk Mail": the list and the reader, until the list is left.
void readQwkMail();
// Mail "Personal Mail": the reader on the personal pseudo-conference.
void readPersonalMail();

}  // namespace brindlex
