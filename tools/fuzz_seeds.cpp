// fuzz_seeds: writes the starting inputs of the fuzz programs, one folder
// per program under DIR, from the packet fixture builder's packets and the
// program's own settings and key tables.
//   fuzz_seeds DIR
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "config/config.h"
#include "fixture/fixture.h"
#include "qwk/archiver.h"
#include "ui/key_decoder.h"

using namespace brindlex;

namespace {

namespace fs = std::filesystem;

// Collects the result of the whole run. The count is shared by all targets, so file numbers within
// one folder have gaps, and ok stays false once a single write has failed.
struct SeedWriter {
    fs::path root;
    int written = 0;
    bool ok = true;

    void put(const std::string& target, const std::string& bytes) {
        fs::path dir = root / target;
        std::error_code ignored;
        // The error is dropped here because a folder that could not be made lets the write below
        // fail, and that clears ok.
        fs::create_directories(dir, ignored);
        std::string name = target + "-" + std::to_string(++written);
        // The write stands before ok in the condition; the other way round, the first failure
        // would keep later seeds from being written.
        ok = fixture::writeFile((dir / name).string(), bytes) && ok;
    }
};

// Joins two inputs into one: the size of the first as two bytes, low byte first, then both parts.
// A first part of 300 bytes (0x012C) starts with 2C 01. Only 16 bits of the size are kept, so the
// first part must stay below 65536 bytes.
std::string lengthPrefixed(const std::string& first, const std::string& rest) {
    std::string bytes;
    bytes += static_cast<char>(first.size() & 0xFF);
    bytes += static_cast<char>(first.size() >> 8 & 0xFF);
    return bytes + first + rest;
}

// Today's kinds of message: UTF-8 with a HEADERS.DAT section and board
// lines, and code page 437 with QWKE long fields.
void addModernMessages(fixture::Packet& packet) {
    fixture::Message utf8;
    utf8.conference = 1;
    utf8.lineFeeds = true;
    utf8.headerFields = {{"Subject", "A subject far longer than the twenty-five the header holds"},
                         {"Sender", "A Writer With A Long Name"}, {"To", "Somebody Else Entirely"}, {"Utf8", "true"},
                         {"Message-ID", "<1@board>"}};
    // The \x01 stands in a literal of its own because a hex escape takes in as many hex digits as
    // follow, and the C of CHRS is one.
    utf8.lines = {"@MSGID: 1:2/3 1234abcd", "\x01" "CHRS: UTF-8 4", "@TZ: 0000",
                  "Caf\xC3\xA9 \xCF\x80 r\xC2\xB2 \xE2\x94\x82 \xE2\x82\xAC", "Subject: stays, it is text"};
    fixture::Message kludged;
    kludged.conference = 1;
    kludged.lines = {"To: Somebody Else Entirely", "From: A Writer With A Long Name",
                     "Subject: Whole subject of the kludge", "\x01" "CHRS: CP437 2", "Body \x82"};
    fixture::Message equals;  // the other writers' "Key=value", with the QWKE lines as well
    equals.conference = 1;
    equals.headerForm = fixture::HeaderForm::Equals;
    equals.qwkeLines = true;
    // The first value contains a colon, so a reader that looks for a colon before the equals sign
    // would split this field in the wrong place.
    equals.headerFields = {{"To", "Somebody: With A Colon"}, {"From", "A Writer"}, {"Utf8", "false"},
                           {"In-Reply-To", "<1@board>"}};
    equals.lines = {"@REPLY: 1@board", "Body \x82"};
    packet.messages.push_back(utf8);
    packet.messages.push_back(kludged);
    packet.messages.push_back(equals);
}

// The body bytes as the fixture builder ends its lines.
std::string bodyOf(const fixture::Message& message) {
    // The last line gets an ending too, so lines "a" and "b" give a, E3, b, E3 when line feeds are
    // off.
    std::string body;
    for (const std::string& line : message.lines) body += line + (message.lineFeeds ? "\n" : "\xE3");
    return body;
}

// The packets the seeds come from: the demo's sample with today's messages,
// a Lakota door's, one with an end record after each index, and a bigger
// one in lower case.
std::vector<fixture::Packet> seedPackets() {
    fixture::Packet sample = fixture::samplePacket();
    addModernMessages(sample);
    // Starts from a fresh sample, so it does not carry the messages added to the first packet.
    fixture::Packet lakota = fixture::samplePacket();
    lakota.doorIdLines = {"DOOR = LAKOTA", "DOOR=LAKOTA 1.0", "CONTROLTYPE=ADD", "CONTROLTYPE=DROP",
                          "CONTROLNAME=LAKOTA"};
    lakota.ndxEndRecord = true;
    fixture::Packet big = fixture::bigPacket(60, 12, 6);
    big.nameCase = fixture::NameCase::Lower;
    return {sample, lakota, big, fixture::modernPacket()};
}

// Writes the packet's members to a temporary folder and cuts seeds from the files read back, so
// the seeds hold the bytes the fixture builder really produces. Members that are absent or empty
// give no seed where their target would have nothing to work on.
void packetSeeds(SeedWriter& seeds, const fixture::Packet& packet) {
    std::string dir = fixture::makeTempDir("brx-seeds");
    std::vector<std::string> members = fixture::writeMembers(packet, dir);
    // Takes the name in upper case and lets memberName turn it into the packet's own case;
    // otherwise the lower-case packet's files would not be found on a file system that tells case
    // apart.
    auto member = [&dir, &packet](const std::string& upperName) {
        return fixture::readFile(dir + "/" + fixture::memberName(upperName, packet.nameCase));
    };
    seeds.put("control_dat", member("CONTROL.DAT"));
    if (!packet.doorIdLines.empty()) seeds.put("door_id", member("DOOR.ID"));
    std::string messages = member("MESSAGES.DAT");
    std::string listing;
    for (const std::string& name : members) listing += name + "\n";
    // Adds names at the edges of number parsing: the same number with and without leading zeros,
    // nine digits, and 65536, one more than 16 bits can hold.
    seeds.put("index_names", listing + "7.ndx\n0007.NDX\n000000001.ndx\n123456789.ndx\n65536.ndx");
    if (!packet.messages.empty()) {
        int conference = packet.messages.front().conference;
        // The first message's conference number goes in front as two bytes, low byte first.
        seeds.put("message_walk", std::string{char(conference & 0xFF), char(conference >> 8)} + messages);
        // The leading byte is the length of the word to find, 4 for "line"; the text_search seeds
        // below do the same with 5 for "hello".
        seeds.put("packet_find", std::string(1, '\x04') + "line" + messages);
        // Skips two 128-byte blocks, the file's opening block and the first message's header, and
        // takes up to eight blocks from there. substr shortens a count that runs past the end but
        // throws if the start does, so this depends on the check for messages above.
        seeds.put("text_blocks", messages.substr(2 * 128, 8 * 128));
    }
    for (const fixture::Conference& conference : packet.conferences) {
        std::string index = fixture::readFile(dir + "/" + fixture::indexMemberName(conference.number, packet.nameCase));
        if (index.empty()) continue;
        seeds.put("index_file", index);
        seeds.put("message_index", lengthPrefixed(index, messages));
    }
    for (const std::string* screen : {&packet.welcomeText, &packet.newsText, &packet.goodbyeText})
        if (!screen->empty()) seeds.put("screen_viewer", *screen);
    std::string headers = member("HEADERS.DAT");
    if (!headers.empty()) {
        seeds.put("headers_dat", headers);
        // As some files come: a byte-order mark first, lines ended by CR alone.
        std::string crOnly = "\xEF\xBB\xBF";
        for (char byte : headers)
            if (byte != '\n') crOnly += byte;
        seeds.put("headers_dat", crOnly);
    }
    for (const fixture::Message& message : packet.messages) {
        std::string body = bodyOf(message);
        seeds.put("kludge_lines", body);
        seeds.put("text_search", std::string(1, '\x05') + "hello" + body);
        // The string is built from a count and a character because a literal holding only \x00
        // would make an empty string and lose the leading byte.
        seeds.put("utf8_text", std::string(1, message.lineFeeds ? '\x02' : '\x00') + body);
        // The explicit length 4 is needed because the first byte is zero and would otherwise end
        // the literal at once.
        std::string quote = std::string("\x00\x01\x48\x28", 4) + message.from + "\n" + message.to + "\n" + message.date + "\n";
        for (const std::string& line : message.lines) quote += line + "\n";
        seeds.put("quote", quote);
        // Only the first byte changes between the three quote seeds, so the same message is tried
        // with 0, 1 and 2 there.
        quote[0] = 1;
        seeds.put("quote", quote);
        quote[0] = 2;  // as UTF-8
        seeds.put("quote", quote);
    }
    for (int kind : {ARCHIVE_ZIP, ARCHIVE_ARJ, ARCHIVE_LHA}) {
        std::string archive = dir + "/P" + std::to_string(kind) + ".QWK";
        // A kind that cannot be built is passed over without clearing ok, so a run may write fewer
        // archive seeds and still succeed.
        if (fixture::buildPacket(packet, kind, archive)) seeds.put("archive_headers", fixture::readFile(archive));
    }
    // Has to come last, as the index files and archives above are read from this folder until the
    // end.
    fixture::removeAll(dir);
}

// Reply files as a continued reply packet holds them: short and long
// replies, one with several text blocks.
void replySeeds(SeedWriter& seeds) {
    fixture::Reply shortReply, longReply;
    longReply.to = "A WRITER WITH A LONG NAME";
    longReply.subject = "Re: A subject far longer";
    // Twelve lines of 70 characters are 840 bytes before line endings, which takes seven blocks of
    // 128.
    longReply.lines = std::vector<std::string>(12, std::string(70, 'x'));
    seeds.put("reply_file", lengthPrefixed("", fixture::replyMsg("MYBBS", {shortReply})));
    const std::string headers = "[80]\r\nUtf8=false\r\nTo=ALL\r\nSubject=Re: Hello\r\n[100]\r\nUtf8=true\r\n"
                                "To=A Writer With A Long Name\r\nSubject=Re: A subject far longer than its field\r\n"
                                "In-Reply-To=<1@board>\r\n";
    // Three replies but only two header sections, so at least one reply has no section to match.
    seeds.put("reply_file", lengthPrefixed(headers, fixture::replyMsg("MYBBS", {shortReply, longReply, shortReply})));
    std::string cut = fixture::replyMsg("MYBBS", {shortReply, longReply});
    // 200 bytes are one whole 128-byte block and 72 bytes of the block before it, so the cut falls
    // inside the long reply's text.
    seeds.put("reply_file", lengthPrefixed("", cut.substr(0, cut.size() - 200)));  // cut in the middle of a record
}

// TAGLINES as users keep it: CR LF or LF, UTF-8 or code page 437, a
// message's tag line among its lines.
void taglineSeeds(SeedWriter& seeds) {
    seeds.put("taglines", "Carpe diem\r\n... Another day\r\n\r\n * Brindlex #1.6 * Hi\r\n");
    // Mixes both encodings of the same accented letter in one file, then adds a line of control
    // characters and one of 1000 characters.
    seeds.put("taglines", "Caf\xC3\xA9 \xE2\x98\x95\nCaf\x82\n\x07\x1b[2J\n" + std::string(1000, 'x') + "\n");
}

void settingsSeeds(SeedWriter& seeds) {
    Config record;
    defaultConfig(record, "/home/user/mail");
    // The same default record is encoded in both variants, so the two seeds differ only by what
    // the variant changes.
    for (bool fxVariant : {false, true}) {
        uint8_t bytes[CONFIG_FILE_BYTES];
        encodeConfig(record, fxVariant, bytes);
        seeds.put("config_file", std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
    }
}

void terminalSeeds(SeedWriter& seeds) {
    std::string keys;
    // The sequences follow each other with nothing between them, so the decoder has to find where
    // each one ends.
    for (const KeySequence& sequence : xtermKeySequences()) keys += sequence.bytes;
    seeds.put("key_decoder", keys);
    keys.clear();
    for (const KeySequence& sequence : linuxConsoleKeySequences()) keys += sequence.bytes;
    seeds.put("key_decoder", keys);
    // Two mouse reports in the numeric form, one in the older form with three bytes after the M, a
    // doubled escape before a letter, Ctrl+Up, a two-byte UTF-8 letter and a plain key. The
    // literal is split before the "a" because \x1ba would be read as one escape.
    seeds.put("key_decoder", "\x1b[<0;10;5M\x1b[<2;80;25M\x1b[M !!\x1b\x1b" "a\x1b[1;5A\xc3\xa9q");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    SeedWriter seeds{argv[1]};
    for (const fixture::Packet& packet : seedPackets()) packetSeeds(seeds, packet);
    replySeeds(seeds);
    taglineSeeds(seeds);
    settingsSeeds(seeds);
    terminalSeeds(seeds);
    // Looked at only after all groups have run, so one failed file does not stop the rest. Exit
    // code 1 means a failed write, 2 a wrong call.
    if (!seeds.ok) {
        std::fprintf(stderr, "fuzz_seeds: cannot write the seeds under %s\n", argv[1]);
        return 1;
    }
    std::printf("%d seeds under %s\n", seeds.written, argv[1]);
    return 0;
}
