/*
 * Recognises ZIP, LHA and ARJ archives by their first bytes, lists their members and runs their
 * integrity tests. Listing prefers the in-process header readers and falls back to 7z, with unzip
 * supplying the names for ZIP. Runs of outside programs are judged by checkRun, so a missing
 * archiver, a timeout and a bad exit status reach the caller as different results. Listing and
 * testing take the kind as an argument and refuse ARCHIVE_UNKNOWN, so detection comes first.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "qwk/archive_internal.h"
#include "qwk/archiver.h"

namespace brindlex {

namespace {

// 7z's technical listing: "Path = NAME" starts an entry, "Size = N" and
// "Folder = +" belong to it.
std::vector<ArchiveEntry> parseSevenZipListing(const std::string& output) {
    std::vector<ArchiveEntry> entries;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The prefix is seven characters long, so "Path = A.TXT" gives "A.TXT". The size starts at
        // 0 and stays so unless a Size line follows; a Size line before the first Path belongs to
        // no entry and is skipped.
        if (line.rfind("Path = ", 0) == 0) entries.push_back({line.substr(7), 0});
        else if (line.rfind("Size = ", 0) == 0 && !entries.empty())
            entries.back().size = std::strtoull(line.c_str() + 7, nullptr, 10);
    }
    return entries;
}

std::vector<std::string> splitLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream stream(output);
    std::string line;
    while (std::getline(stream, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines are dropped so that the number of lines can be compared with the number of
        // entries.
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

const char* sevenZipType(ArchiveKind kind) {
    switch (kind) {
    case ARCHIVE_ZIP: return "-tzip";
    case ARCHIVE_LHA: return "-tlzh";
    default: return "-tarj";
    }
}

}  // namespace

ArchiveKind detectArchiveKind(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ARCHIVE_UNKNOWN;
    unsigned char head[8] = {};
    // A failed read gives -1 and a short file gives a small count; the length test before each
    // comparison then rules out the kinds that need more bytes.
    ssize_t got = read(fd, head, sizeof head);
    close(fd);
    if (got >= 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4) return ARCHIVE_ZIP;
    if (got >= 2 && head[0] == 0x60 && head[1] == 0xEA) return ARCHIVE_ARJ;
    // An LHA header has its method at offset 2, such as "-lh5-": the dashes fall on head[2] and
    // head[6], and the digit in head[5] may be anything.
    bool lhaMethod = got >= 7 && head[2] == '-' && head[3] == 'l' && (head[4] == 'h' || head[4] == 'z') &&
                     head[6] == '-';
    return lhaMethod ? ARCHIVE_LHA : ARCHIVE_UNKNOWN;
}

ArchiveKind archiveKindForCompression(int compression) {
    // Compared as an int before the cast, so a number outside the three kinds becomes
    // ARCHIVE_UNKNOWN and not an enum value no switch expects.
    if (compression == ARCHIVE_ZIP || compression == ARCHIVE_LHA || compression == ARCHIVE_ARJ)
        return ArchiveKind(compression);
    return ARCHIVE_UNKNOWN;
}

const char* archiveKindName(ArchiveKind kind) {
    switch (kind) {
    case ARCHIVE_ZIP: return "ZIP";
    case ARCHIVE_LHA: return "LHA";
    case ARCHIVE_ARJ: return "ARJ";
    default: return "unknown";
    }
}

ArchiveResult listArchive(const std::string& path, ArchiveKind kind, std::vector<ArchiveEntry>& entries) {
    entries.clear();
    if (kind == ARCHIVE_UNKNOWN) return archiveFailure(ARCHIVE_NOT_ARCHIVE, "not a ZIP, LHA or ARJ archive");
    // Archives list themselves without a program run where they can: opening
    // a packet waits for the listing.
    if (kind == ARCHIVE_ZIP ? readZipDirectory(path, entries) : readArchiveHeaders(path, kind, entries))
        return archiveSuccess();
    // Reached when the header reader declined the archive. The type switch holds 7z to the kind
    // already detected, and "--" keeps a path that begins with a dash from being taken as an
    // option.
    ProgramRun listing = runProgram({"7z", "l", "-slt", "-ba", sevenZipType(kind), "--", path}, "",
                                    ARCHIVER_TIMEOUT_SECONDS, LISTING_OUTPUT_KEPT);
    ArchiveResult result = checkRun(listing, "7z", listing.exitStatus == 0);
    if (!result.ok) return result;
    entries = parseSevenZipListing(listing.output);
    if (kind != ARCHIVE_ZIP) return result;

    // 7z may rewrite some ZIP names; unzip gives them exactly as stored.
    ProgramRun names = runProgram({"unzip", "-Z1", "--", path}, "", ARCHIVER_TIMEOUT_SECONDS, LISTING_OUTPUT_KEPT);
    result = checkRun(names, "unzip", names.exitStatus == 0);
    if (!result.ok) return result;
    std::vector<std::string> stored = splitLines(names.output);
    // Names and sizes are paired by position alone. With 3 entries and 4 names a name could land
    // on the wrong size, so unequal counts fail the listing; entries still holds 7z's names then,
    // and only the result tells.
    if (stored.size() != entries.size()) return archiveFailure(ARCHIVE_FAILED, "the archive cannot be listed");
    for (size_t i = 0; i < stored.size(); ++i) entries[i].name = stored[i];
    return result;
}

std::vector<std::string> listArchiveNames(const std::string& path) {
    std::vector<ArchiveEntry> entries;
    std::vector<std::string> names;
    // A failed listing gives an empty vector, the same as an archive without members; callers that
    // must tell them apart need listArchive.
    if (!listArchive(path, detectArchiveKind(path), entries).ok) return names;
    for (const ArchiveEntry& entry : entries) names.push_back(entry.name);
    return names;
}

ArchiveResult testArchive(const std::string& path, ArchiveKind kind) {
    std::vector<std::string> argv;
    switch (kind) {
    case ARCHIVE_ZIP: argv = {"unzip", "-tqq", "--", path}; break;
    case ARCHIVE_ARJ: argv = {"arj", "t", "-+", "-y", "-i", "--", path}; break;
    case ARCHIVE_LHA: argv = {"7z", "t", "-bd", "-bso0", "-bsp0", "-tlzh", "--", path}; break;
    default: return archiveFailure(ARCHIVE_NOT_ARCHIVE, "not a ZIP, LHA or ARJ archive");
    }
    ProgramRun run = runProgram(argv);
    ArchiveResult result = checkRun(run, argv[0], run.exitStatus == 0);
    // Only the general failure gets this wording: a missing program or a timeout has its own code
    // and keeps its reason.
    if (!result.ok && result.code == ARCHIVE_FAILED) result.reason = "the archive test failed";
    return result;
}

}  // namespace brindlex
