#include "qwk/packet_messages.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "qwk/formats.h"
#include "qwk/member_file.h"
#include "qwk/packet_model.h"

namespace {

HeadersFile& headersFile() { return packetModel().files.headers; }

std::string readBounded(FILE* file, size_t most) {
    std::string bytes;
    char buffer[65536];
    for (size_t got; bytes.size() < most && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, std::min(got, most - bytes.size()));
    return bytes;
}

const HeaderSections& sections() {
    HeadersFile& headers = headersFile();
    if (headers.loaded) return headers.sections;
    headers.loaded = true;
    if (FILE* file = openMember("HEADERS.DAT", "rb")) {
        headers.sections = parseHeadersDat(readBounded(file, HEADERS_DAT_MOST_BYTES));
        std::fclose(file);
    }
    return headers.sections;
}

}  // namespace

void forgetPacketMessages() { headersFile() = HeadersFile{}; }

const HeaderSection* headerSectionOf(uint32_t block) {
    if (block < 2) return nullptr;
    const HeaderSections& known = sections();
    auto found = known.find(static_cast<uint64_t>(block - 1) * QWK_BLOCK);
    return found == known.end() ? nullptr : &found->second;
}
