#include "qwk/packet_messages.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "qwk/formats.h"
#include "qwk/member_file.h"

namespace {

struct PacketMessages {
    bool loaded = false;
    HeaderSections sections;
};

PacketMessages& held() {
    static PacketMessages messages;
    return messages;
}

std::string readBounded(FILE* file, size_t most) {
    std::string bytes;
    char buffer[65536];
    for (size_t got; bytes.size() < most && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, std::min(got, most - bytes.size()));
    return bytes;
}

const HeaderSections& sections() {
    PacketMessages& messages = held();
    if (messages.loaded) return messages.sections;
    messages.loaded = true;
    if (FILE* file = openMember("HEADERS.DAT", "rb")) {
        messages.sections = parseHeadersDat(readBounded(file, HEADERS_DAT_MOST_BYTES));
        std::fclose(file);
    }
    return messages.sections;
}

}  // namespace

void forgetPacketMessages() { held() = PacketMessages{}; }

const HeaderSection* headerSectionOf(uint32_t block) {
    if (block < 2) return nullptr;
    const HeaderSections& known = sections();
    auto found = known.find(static_cast<uint64_t>(block - 1) * QWK_BLOCK);
    return found == known.end() ? nullptr : &found->second;
}
