#include "qwk/packet_messages.h"

#include <unistd.h>

#include <string>

#include "qwk/formats.h"
#include "qwk/member_file.h"
#include "qwk/packet_model.h"
#include "services/files.h"

namespace {

HeadersFile& headersFile() { return packetModel().files.headers; }

const HeaderSections& sections() {
    HeadersFile& headers = headersFile();
    if (headers.loaded) return headers.sections;
    headers.loaded = true;
    int descriptor = openMemberDescriptor("HEADERS.DAT", "rb", nullptr);
    if (descriptor >= 0) {
        headers.sections = parseHeadersDat(readUpTo(descriptor, HEADERS_DAT_MOST_BYTES));
        close(descriptor);
    }
    return headers.sections;
}

}  // namespace

void forgetPacketMessages() {
    headersFile() = HeadersFile{};
    packetModel().files.walk = PacketWalk{};
}

const HeaderSection* headerSectionOf(uint32_t block) {
    if (block < 2) return nullptr;
    const HeaderSections& known = sections();
    auto found = known.find(static_cast<uint64_t>(block - 1) * QWK_BLOCK);
    return found == known.end() ? nullptr : &found->second;
}
