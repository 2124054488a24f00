// The list of the open packet's conferences, and the two Mail commands
// that read them.
#pragma once

#include <cstdint>

// conference_list.cpp
// The conference to read: 0 cancelled or empty list; n >= 1 the n-th
// conference of the table, its index loaded; -1 the conference has no
// messages.
int16_t chooseConference();
// Mail "Qwk Mail": the list and the reader, until the list is left.
void readQwkMail();
// Mail "Personal Mail": the reader on the personal pseudo-conference.
void readPersonalMail();
