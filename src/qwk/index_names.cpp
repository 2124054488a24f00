/*
 * Matches index files to conferences by the number in their names. findIndexMembers keeps one name
 * for each conference, settling duplicates through preferredName. conferenceIndexMember lists the
 * work directory and builds that map afresh on every call, then looks up a single number.
 */
#include <strings.h>

#include "qwk/message_sources.h"
#include "services/files.h"

namespace brindlex {

namespace {

constexpr int MOST_CONFERENCE = 65535;

// Whether candidate is a better name than current for the conference.
bool preferredName(const std::string& candidate, const std::string& current, int conference) {
    const std::string classic = indexFileName(conference);
    bool candidateClassic = strcasecmp(candidate.c_str(), classic.c_str()) == 0;
    bool currentClassic = strcasecmp(current.c_str(), classic.c_str()) == 0;
    // The classic name wins in either case, then the shorter, then the lower in byte order, so the
    // choice does not depend on the order of the listing.
    if (candidateClassic != currentClassic) return candidateClassic;
    if (candidate.size() != current.size()) return candidate.size() < current.size();
    return candidate < current;
}

}  // namespace

int indexNameConference(const std::string& name) {
    constexpr size_t EXTENSION = 4;  // ".ndx"
    // A bare ".ndx" is refused too, so at least one digit is left to read: "012.NDX" gives 12.
    if (name.size() <= EXTENSION || strcasecmp(name.c_str() + name.size() - EXTENSION, ".ndx") != 0) return -1;
    long value = 0;
    for (size_t at = 0; at < name.size() - EXTENSION; ++at) {
        char c = name[at];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
        // Padding zeros may be many; a value past the range never comes back.
        if (value > MOST_CONFERENCE) return -1;
    }
    return static_cast<int>(value);
}

IndexMembers findIndexMembers(const std::vector<std::string>& names) {
    IndexMembers members;
    for (const std::string& name : names) {
        int conference = indexNameConference(name);
        if (conference < 0) continue;
        auto [found, added] = members.emplace(conference, name);
        // emplace leaves an existing entry alone, and found then points at the name to compare
        // with.
        if (!added && preferredName(name, found->second, conference)) found->second = name;
    }
    return members;
}

std::string conferenceIndexMember(const std::string& workDir, int number) {
    IndexMembers members = findIndexMembers(entryNames(workDir));
    auto found = members.find(number);
    return found == members.end() ? std::string() : found->second;
}

}  // namespace brindlex
