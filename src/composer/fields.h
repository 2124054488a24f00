// Small conversions between the blank-padded header fields and the texts
// the composer works with.
#pragma once

#include <string>

#include "qwk/control_file.h"
#include "services/text_field.h"

namespace brindlex {

// The field's characters up to its width or first NUL, trailing white space removed.
inline std::string trimmedField(const char* field, size_t width) {
    return trimTrailingSpace(std::string(boundedText(field, width)));
}

}  // namespace brindlex
