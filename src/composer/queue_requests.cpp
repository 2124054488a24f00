/*
 * Pairs each request kind with its queue change, so the notice appears only when composeMessage
 * reports the request stored.
 */
#include "composer/compose.h"
#include "spitfire/queue_notice.h"

namespace brindlex {

namespace {

void sendRequest(ComposeKind kind, QueueChange change) {
    if (composeMessage(kind)) showQueueChange(change);
}

}  // namespace

void sendAddRequest() { sendRequest(COMPOSE_ADD, QUEUE_ADDED); }
void sendDropRequest() { sendRequest(COMPOSE_DROP, QUEUE_DROPPED); }

}  // namespace brindlex
