// UTF-8 decoding: a message body split into code page 437 lines and into
// UTF-8 ones, a long field, and the editor's text converted both ways. The first byte says what
// HEADERS.DAT marked the body as; the rest is the body.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "qwk/message_text.h"
#include "qwk/utf8_text.h"
#include "services/cp437.h"

using namespace brindlex;

namespace {

bool isUtf8Line(const std::string& line) {
    bool ascii = std::none_of(line.begin(), line.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
    return ascii || isUtf8InPractice(line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    BodyCharset marked = static_cast<BodyCharset>(data[0] % 3 - 1);
    std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    bodyIsUtf8(body, marked);
    needsDecoding(body, marked);
    decodeMessageText(body, marked);
    if (utf8FieldToCp437(body).size() > body.size()) __builtin_trap();  // one cell a character at most
    for (const std::string& line : decodeUtf8Lines(body, marked))
        if (!isUtf8Line(line)) __builtin_trap();  // a quote that keeps the characters is UTF-8
    std::string text(body);
    utf8ToCp437(text);
    utf8LinesToCp437(text);
    cp437ToUtf8(text);
    std::string kept = cp437LinesToUtf8(text);
    if (charactersCp437Lacks(text) > text.size()) __builtin_trap();
    for (size_t start = 0; start < kept.size();) {
        size_t end = std::min(kept.find('\n', start), kept.size());
        if (!isUtf8Line(kept.substr(start, end - start))) __builtin_trap();  // what a UTF-8 reply sends is UTF-8
        start = end + 1;
    }
    return 0;
}
