// The kinds of outgoing message and the state of one composition: what
// every step of writing a message reads and fills in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "qwk/message_index.h"
#include "qwk/screens/session_access.h"
#include "spitfire/net_status.h"

namespace brindlex {

enum ComposeKind : int16_t {
    COMPOSE_NEW,
    COMPOSE_CARBON_COPY,
    COMPOSE_REPLY,
    COMPOSE_ADD,
    COMPOSE_DROP,
};

enum SendAs : int16_t { SEND_PUBLIC, SEND_PRIVATE, SEND_CANCEL = -1 };

constexpr int COMPOSE_NAME_LENGTH = 25;

struct Composition {
    ComposeKind kind;
    int32_t conferenceIndex;  // position in the conference table
    MessageRef answered;      // reply: the answered message; NO_MESSAGE_REF for the other kinds
    NetStatus netStatus;
    char nodeNumber[NODE_NUMBER_LENGTH + 1];
    bool nodeVerified;
    // Whole, as a reply takes them from the answered message; a new message's
    // dialog gives at most COMPOSE_NAME_LENGTH characters.
    std::string to;
    std::string subject;
    std::string answeredRecipient;  // reply: its whole To, trailing blanks removed
    std::string answeredMessageId;  // reply: its Message-ID (or @MSGID), empty when it has none
    // Reply, on a board that reads UTF-8 replies: the whole To, Subject and
    // answered recipient in UTF-8 where code page 437 lacks one of their
    // characters; empty otherwise.
    std::string toUtf8, subjectUtf8, answeredRecipientUtf8;
    bool utf8;  // goes out in UTF-8; decided when its text blocks are made
    char answeredDate[9];                             // reply: the 8 date characters as stored
    char dateText[9];                                 // taken once, when composing begins
    char timeText[6];
    SendAs sendAs;
    bool deleteFromQueue;  // reply: delete the answered message from the mail queue
    std::string tagline;   // the text of the tag line that closes the message
};

// The header of the message a reply answers; none for the other kinds.
inline std::optional<QwkHeader> answeredHeaderOf(const Composition& composition) {
    return composition.kind == COMPOSE_REPLY ? answeredHeader(packetSession(), composition.answered) : std::nullopt;
}

}  // namespace brindlex
