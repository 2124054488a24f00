// Finding a text in the open packet: every message of the packet (each
// once, in MESSAGES.DAT's order, personal mail among them) or those of the
// conference being read. The search goes in steps, so a caller can show
// how far it is and stop it; what it found so far is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "qwk/text_search.h"

namespace brindlex {

struct Session;

// A message found, and the table position of the conference to read it
// in (the personal slot for a search of personal mail); its From and
// Subject as far as the list of what was found shows them.
struct FoundMessage {
    uint32_t block;
    int conference;
    long number = 0;  // the message's number in its header
    std::string from, subject;
};

// A message to look at: its header block and the conference to read it in.
struct SearchTarget {
    uint32_t block;
    int32_t conference;
};

constexpr size_t FOUND_FROM_KEPT = 20;
constexpr size_t FOUND_SUBJECT_KEPT = 22;

// The found list keeps this many; a text found more often is told so.
constexpr size_t FOUND_MOST = 32000;

struct PacketSearch {
    std::string typed;  // the text as the user gave it
    SearchPattern pattern;
    std::vector<SearchTarget> toLook;  // the messages to look at, in file order
    size_t next = 0;                    // the first of them not looked at
    std::vector<FoundMessage> found;
    bool full = false;  // FOUND_MOST were found and the search went no further
};

// The last search of the open packet, for F3 and the highlight: what was
// looked for, what was found, and which of it was shown last.
struct LastSearch {
    std::string typed;
    SearchPattern pattern;
    std::vector<FoundMessage> found;  // in file order
    int shown = -1;                   // place in found of the message shown last; -1 none
    bool wrapped = false;             // F3 went on from the last to the first already
};

// The bytes a step of the search reads before it hands back.
constexpr size_t SEARCH_STEP_BYTES = 4 * 1024 * 1024;

// packet_search.cpp
// A search of the whole packet (conference -1) or of the conference being
// read at that table position (its loaded index), not yet started.
PacketSearch startPacketSearch(Session& session, const std::string& typed, int conference);
// Looks at the next messages, about stepBytes of them; true once every
// message has been looked at.
bool continuePacketSearch(Session& session, PacketSearch& search, size_t stepBytes = SEARCH_STEP_BYTES);
// How far it is: messages looked at and messages in all.
inline size_t searchDone(const PacketSearch& search) { return search.next; }
inline size_t searchTotal(const PacketSearch& search) { return search.toLook.size(); }
// The last search, kept in the packet model until the packet is closed.
void keepLastSearch(LastSearch& last, PacketSearch&& search);
void forgetLastSearch(LastSearch& last);
// The place of the message of that header block in the last search's
// found list; -1 when it is not there.
int foundPlaceOf(const LastSearch& last, uint32_t block);

}  // namespace brindlex
