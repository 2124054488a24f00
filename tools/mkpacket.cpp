// mkpacket: writes QWK packets for demos and benchmarks with the fixture
// builder and the real archivers.
//   mkpacket --sample DIR                the demo's packet, DIR/BRINDLE.QWK
//   mkpacket --modern DIR                a packet as today's boards write it, DIR/DOVEPT.QWK
//   mkpacket --without-indexes DIR       the same board's packet without any index file, DIR/NOINDEX.QWK
//   mkpacket --utf8 DIR                  a board's packet whose whole and UTF-8 fields are in HEADERS.DAT alone, DIR/UTFBBS.QWK
//   mkpacket --big MESSAGES CONFERENCES [LINES] [--compression N] FILE
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fixture/fixture.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: mkpacket --sample DIR\n"
                 "       mkpacket --modern DIR\n"
                 "       mkpacket --without-indexes DIR\n"
                 "       mkpacket --utf8 DIR\n"
                 "       mkpacket --big MESSAGES CONFERENCES [LINES] [--compression 1|2|3] FILE\n");
    return 2;
}

int build(const fixture::Packet& packet, int compression, const std::string& path) {
    if (!fixture::buildPacket(packet, compression, path)) {
        std::fprintf(stderr, "mkpacket: cannot build %s\n", path.c_str());
        return 1;
    }
    // Only the finished path goes to standard output; errors go to standard error, so a script can
    // capture the path.
    std::printf("%s\n", path.c_str());
    return 0;
}

// Today's board packet, one conference's index left out (its messages come
// from MESSAGES.DAT), and its second message as such boards write one in
// UTF-8: the whole author and a subject of sixty characters in HEADERS.DAT
// (the header holds their first 25 bytes, cut inside a character), board
// lines at the top of the body, line feeds ending its lines.
fixture::Packet todaysPacket() {
    fixture::Packet packet = fixture::modernPacket();
    for (fixture::Conference& conference : packet.conferences)
        if (conference.number == 1000) conference.hasIndex = false;
    fixture::Message& utf8 = packet.messages[1];
    const std::string author = "Zo\xC3\xAB \xC3\x85str\xC3\xB6m-Featherstonehaugh";
    const std::string subject = "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e \xC3\xA0 la carte: the caf\xC3\xA9's menu for the "
                                "\xC3\x86r\xC3\xB6 regatta";
    utf8.from = author.substr(0, 25);
    utf8.subject = subject.substr(0, 25);
    utf8.headerFields = {{"Utf8", "true"}, {"Sender", author}, {"Subject", subject}, {"Message-ID", "<2@dovept>"}};
    utf8.lineFeeds = true;
    utf8.lines = {"@MSGID: 2@dovept 5f3e2a10", "@TZ: 2000",
                  "Gr\xC3\xB6\xC3\x9F" "e, na\xC3\xAFve se\xC3\xB1or: \xC2\xBD price on cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e until Friday.",
                  "", "Zo\xC3\xAB"};
    return packet;
}

// A board's packet from a user who turned the QWKE lines off: the whole
// and UTF-8 fields are in HEADERS.DAT alone ("Key: value"), the headers
// hold the board's lossy 25-byte forms. A UTF-8 message by an author whose
// name mixes Cyrillic and accented letters, and a code page 437 one with a
// subject of seventy characters.
fixture::Packet utf8Packet() {
    fixture::Packet packet;
    packet.bbsId = "UTFBBS";
    packet.bbsName = "Nevsky Prospekt BBS";
    packet.conferences = {{0, "Main"}, {1, "General"}};
    fixture::Message cyrillic;
    cyrillic.conference = 1;
    cyrillic.from = "???? Zo? ?str?m-Featherst";
    cyrillic.subject = "Caf? ??????: ? ???????? ?";
    cyrillic.lineFeeds = true;
    cyrillic.headerFields = {
        {"Utf8", "true"},
        {"Sender", "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0 Zo\xC3\xAB \xC3\x85str\xC3\xB6m-Featherstonehaugh"},
        {"To", "All"},
        {"Subject", "Caf\xC3\xA9 \xC2\xAB\xD0\x9F\xD0\xBE\xD0\xB3\xD0\xBE\xD0\xB4\xD0\xB0\xC2\xBB: "
                    "\xD0\xB2 \xD0\x9F\xD0\xB5\xD1\x82\xD0\xB5\xD1\x80\xD0\xB1\xD1\x83\xD1\x80\xD0\xB3\xD0\xB5 "
                    "the sun is out all week"},
        {"Message-ID", "<1@utfbbs>"},
    };
    cyrillic.lines = {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xB2\xD1\x81\xD0\xB5\xD0\xBC! "
                      "Caf\xC3\xA9 at noon.",
                      "", "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0"};
    fixture::Message longSubject;
    longSubject.conference = 1;
    const std::string subject = "Re: the garden club's spring meeting, the seed swap and the plant sale";
    longSubject.from = "Sam Sysop";
    longSubject.subject = subject.substr(0, 25);
    longSubject.headerFields = {{"Utf8", "false"}, {"Sender", "Sam Sysop"}, {"Subject", subject}};
    longSubject.lines = {"Bring seeds."};
    packet.messages = {cyrillic, longSubject};
    return packet;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--sample") == 0) {
        std::error_code ignored;
        std::filesystem::create_directories(argv[2], ignored);
        fixture::Packet packet = fixture::samplePacket();
        return build(packet, 1, std::string(argv[2]) + "/" + packet.bbsId + ".QWK");
    }
    bool withoutIndexes = argc == 3 && std::strcmp(argv[1], "--without-indexes") == 0;
    if (withoutIndexes || (argc == 3 && std::strcmp(argv[1], "--modern") == 0)) {
        std::error_code ignored;
        std::filesystem::create_directories(argv[2], ignored);
        fixture::Packet packet = todaysPacket();
        if (withoutIndexes) packet.indexNames = fixture::IndexNames::None;
        return build(packet, 1, std::string(argv[2]) + "/" + (withoutIndexes ? "NOINDEX" : packet.bbsId) + ".QWK");
    }
    if (argc == 3 && std::strcmp(argv[1], "--utf8") == 0) {
        std::error_code ignored;
        std::filesystem::create_directories(argv[2], ignored);
        fixture::Packet packet = utf8Packet();
        return build(packet, 1, std::string(argv[2]) + "/" + packet.bbsId + ".QWK");
    }
    if (argc >= 5 && std::strcmp(argv[1], "--big") == 0) {
        int messages = std::atoi(argv[2]), conferences = std::atoi(argv[3]), lines = 32, compression = 1;
        std::string path;
        for (int i = 4; i < argc; ++i) {
            if (std::strcmp(argv[i], "--compression") == 0 && i + 1 < argc) compression = std::atoi(argv[++i]);
            else if (i + 1 < argc) lines = std::atoi(argv[i]);
            else path = argv[i];
        }
        if (messages <= 0 || conferences <= 0 || path.empty()) return usage();
        return build(fixture::bigPacket(messages, conferences, lines), compression, path);
    }
    return usage();
}
