// Making every outgoing message: new messages, replies with the quoted
// text, carbon copies and the Lakota door's add and drop requests, each
// edited with the configured editor and stored in the reply file.
#pragma once

#include <ctime>
#include <string>

#include "composer/composition.h"
#include "composer/reply_record.h"
#include "qwk/formats.h"

namespace brindlex {

// compose.cpp
// True when a message of that kind (any but a reply) was stored in the
// reply file.
bool composeMessage(ComposeKind kind);
// True when a reply to the answered message was stored.
bool composeReply(MessageRef answered);
// Carbon copies of the message just stored, for as long as each is stored
// (after the first message of the reader's Ctrl-F5 and Ctrl-F6).
void composeCarbonCopies();
// Mail "Send Message".
void sendNewMessage();
// The box after an editor whose text the board cannot take whole: how many
// of its characters go as '?'.
void showCharactersReplaced(size_t count);

// unsent.cpp: a message the reply file could not take
constexpr int UNSENT_NAMES = 99;
// Copies MESSAGE.XXX into the save area under the first free name of
// UNSENT01.TXT to UNSENT99.TXT: its full name, or empty with the reason.
std::string keepUnsentText(std::string& problem);
// The box: why the message was not stored and where its text is kept.
// True when the user asks to store it again.
bool askStoreAgain(StoreResult result, const std::string& keptAs, const std::string& problem);

// queue_requests.cpp: Mail "Add Conference ..." and "Drop Conference ..."
// of the Lakota door: the request, then the notice when it was stored. The
// menu decides when they may run.
void sendAddRequest();
void sendDropRequest();

// compose_dialogs.cpp
struct SendAsChoice {
    const char* label;
    SendAs sendAs;  // SEND_CANCEL for "Cancel This Message"
};
constexpr int SEND_AS_CHOICES = 3;
// "Private Mail" first when the answered message is private or private is preferred.
const SendAsChoice* sendAsChoices(const QwkHeader* answered, bool preferPrivate);
// The "Send message as.." question; SEND_CANCEL on cancel or Esc.
// answered: nullptr for a message that answers none.
SendAs askSendAs(const QwkHeader* answered, bool preferPrivate);
// The "Send Message" dialog: recipient (upper case) and subject into the
// composition; false on Esc.
bool askRecipientAndSubject(Composition& composition);

// "mm-dd-yy" (the year in two digits from 2000 on as before) and "hh:mm".
std::string dateTextFor(const std::tm& when);
std::string timeTextFor(const std::tm& when);
std::string currentDateText();
std::string currentTimeText();

}  // namespace brindlex
