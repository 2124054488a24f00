// The Lakota door's add and drop requests from the Mail menu, and the
// notice that follows a stored request.
#pragma once

#include "composer/composition.h"

// "The Selected Conference Has Been Added To / Dropped From Your Queue".
void showQueueChange(ComposeKind kind);
// Mail "Add Conference ..." and "Drop Conference ...": the request, then
// the notice when it was stored. The menu decides when they may run.
void sendAddRequest();
void sendDropRequest();
