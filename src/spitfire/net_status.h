// The questions of the Lakota door's mail: the routing of a message, the
// SFNET node number of routed mail, and whether an answered message is
// deleted from the caller's mail queue at the board.
#pragma once

#include <cstdint>

#include "qwk/formats.h"
#include "qwk/message_index.h"

namespace brindlex {

// The routing of one message; only packets of the Lakota door offer a choice.
enum NetStatus : int16_t { NET_LOCAL_ECHO, NET_MAIL, NET_ROUTED, NET_CANCEL = -1 };

constexpr int NODE_NUMBER_LENGTH = 8;
constexpr int NET_STATUS_CHOICES = 4;

struct NetStatusChoice {
    const char* label;
    NetStatus status;  // NET_CANCEL for "Cancel This Message"
};

// The entries in the order offered: "Local Echo" first for a reply to a
// local message (net tag a blank), "Net Mail" first otherwise.
const NetStatusChoice* netStatusChoices(const QwkHeader* answered);
// NET_MAIL at once outside Lakota packets; otherwise the "Select Net
// Status" question, NET_CANCEL on cancel. answered: the header of the
// answered message; nullptr for a message that answers none.
NetStatus askNetStatus(const QwkHeader* answered);

// The node number of a " * SHILOH" line's following origin line: its last
// word when the line begins " * Origin:" and that word has 8 characters.
bool shilohNodeIn(const MessageLines& lines, char* node);
// From the message on the reader screen, else asked of the user.
bool findShilohNode(char* node, int conferenceIndex);
// The "SFNET Node" entry, SFNET conferences only; true with all 8 characters.
bool askNodeNumber(char* node, int conferenceIndex);
void showCannotVerify();
// True for "Delete Original"; "Retain Original" and Esc keep the message.
bool askDeleteOriginal();

}  // namespace brindlex
