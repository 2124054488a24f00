/*
 * Composes an add or drop request and shows the matching notice only on success.
 */
#include "spitfire/queue_requests.h"

#include "composer/compose.h"

namespace {

void sendRequest(ComposeKind kind) {
    if (composeMessage(kind, NO_MESSAGE, 0)) showQueueChange(kind);
}

}  // namespace

void sendAddRequest() { sendRequest(COMPOSE_ADD); }
void sendDropRequest() { sendRequest(COMPOSE_DROP); }
