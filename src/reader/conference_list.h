// The list of the open packet's conferences, and the two Mail commands
// that read them.
#pragma once

#include <cstdint>

// conference_list.cpp
// 0 cancelled or empty list; n >= 1 the n-th conference of the table; -1
// (reading only) the conference has no messages. When reading, the chosen
// conference's index is loaded before n is returned; selectOnly only picks.
int16_t chooseConference(int16_t selectOnly);
// Mail "Qwk Mail": the list and the reader, until the list is left.
void readQwkMail();
// Mail "Personal Mail": the reader on the personal pseudo-conference.
void readPersonalMail();
