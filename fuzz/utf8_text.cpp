// UTF-8 decoding: a message body split into code page 437 lines, a long
// field, and the editor's text converted back. The first byte says what
// HEADERS.DAT marked the body as; the rest is the body.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "qwk/message_text.h"
#include "qwk/utf8_text.h"
#include "services/cp437.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    BodyCharset marked = static_cast<BodyCharset>(data[0] % 3 - 1);
    std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    bodyIsUtf8(body, marked);
    needsDecoding(body, marked);
    decodeMessageText(body, marked);
    if (utf8FieldToCp437(body).size() > body.size()) __builtin_trap();  // one cell a character at most
    std::string text(body);
    utf8ToCp437(text);
    utf8LinesToCp437(text);
    cp437ToUtf8(text);
    return 0;
}
