// Small conversions between the blank-padded header fields and the texts
// the composer works with.
#pragma once

#include <cstring>
#include <string>

#include "qwk/control_file.h"

// The field's characters up to its width or first NUL, trailing white space removed.
inline std::string trimmedField(const char* field, size_t width) {
    size_t length = 0;
    while (length < width && field[length] != '\0') ++length;
    return trimTrailingSpace(std::string(field, length));
}

inline std::string trimmedText(const char* text) { return trimmedField(text, std::strlen(text)); }

// Copies at most capacity - 1 characters and terminates.
inline void copyText(char* target, size_t capacity, const std::string& text) {
    size_t length = text.size() < capacity - 1 ? text.size() : capacity - 1;
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}
