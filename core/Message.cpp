/*
 * Blanks a message; status becomes -1, which isAvailable() rejects.
 */
#include "core/Message.h"

Message::~Message() = default;

void Message::onClear(bool) {
    text.clear();
    firstId = -1;
    secondId = -1;
    code = 0;
    value = 0;
    status = -1;
    extra = 0;
}
