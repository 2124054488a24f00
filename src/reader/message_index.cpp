/*
 * Holds one static index and one static line buffer, shared through references.
 */
#include "reader/message_index.h"

MessageIndex& messageIndex() {
    static MessageIndex index;
    return index;
}

MessageLines& messageLines() {
    static MessageLines lines;
    return lines;
}
