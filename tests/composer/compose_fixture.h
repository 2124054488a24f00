// A composer test over a three-block MESSAGES.DAT: the editor scripts of
// tests/composer/editors, a message to answer on the reader screen, and
// the reply file read back as records.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "composer/compose.h"
#include "composer_fixture.h"
#include "qwk/member_file.h"
#include "qwk/screens/session_access.h"
#include "support/message_lines.h"

namespace brindlex {

namespace compose_test {

inline const std::string TAG = std::string(1, '\xE3') + " * Brindlex #1.6 * Tagged" + '\xE3';
// The tag line as MESSAGE.XXX holds it.
inline const std::string DOS_TAG = "\r\n * Brindlex #1.6 * Tagged\r\n";

struct ComposeTest : ComposerTest {
    void SetUp() override {
        ComposerTest::SetUp();
        write("MESSAGES.DAT", std::string(3 * 128, ' '));
    }

    static void useEditor(const std::string& script) {
        std::snprintf(config().editorCommand, sizeof config().editorCommand, "sh %s/tests/composer/editors/%s",
                      BRINDLEX_SOURCE_DIR, script.c_str());
    }

    // One message in the index, at block 2, on the reader screen with its text.
    static void answerable(const char* from, const char* to, char status, char netTag,
                           const std::vector<std::string>& text) {
        QwkHeader header;
        std::memset(&header, ' ', sizeof header);
        header.status = status;
        std::memcpy(header.msgNumber, "4711   ", 7);
        std::memcpy(header.date, "01-31-95", 8);
        std::memcpy(header.fromName, from, std::strlen(from));
        std::memcpy(header.toName, to, std::strlen(to));
        std::memcpy(header.subject, "Re: Gardening", 13);
        header.netTag = netTag;
        std::string messages = read("MESSAGES.DAT");
        messages.replace(128, 128, reinterpret_cast<const char*>(&header), sizeof header);
        write("MESSAGES.DAT", messages);
        releaseMessagesFile(packetModel().files);
        MessageIndex& index = messageIndex();
        index.entries = {{2, header.status, header.readMark, header.replyMark}};
        setMessageLines(messageLines(), text);
    }

    // The records of the reply file after its bbsId block: header and text.
    struct Record {
        std::string header, text;
    };
    static std::vector<Record> records() {
        std::string file = read("MYBBS.MSG");
        std::vector<Record> out;
        size_t at = 128;
        while (at + 128 <= file.size()) {
            std::string header = file.substr(at, 128);
            size_t blocks = std::stoul(header.substr(116, 6));
            out.push_back({header, file.substr(at + 128, (blocks - 1) * 128)});
            at += blocks * 128;
        }
        return out;
    }
    static std::string trimmed(std::string text) {
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
};

}  // namespace compose_test

}  // namespace brindlex
