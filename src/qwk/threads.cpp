#include "qwk/threads.h"

#include <utility>

#include "services/text_field.h"

namespace brindlex {

namespace {

// The conference and number of a message as one key.
uint64_t numberKey(uint16_t conference, uint32_t number) { return uint64_t{conference} << 32 | number; }

// The first place holding each key, in one flat table probed in turn: a
// thread is asked for while the user waits.
class FirstPlaces {
public:
    explicit FirstPlaces(size_t count) {
        size_t slots = 16;
        while (slots < 2 * count) slots *= 2;
        keys_.assign(slots, 0);
        places_.assign(slots, -1);
    }
    // Keeps the first place given for a key (never 0).
    void add(uint64_t key, int place) {
        size_t slot = slotOf(key);
        if (places_[slot] < 0) {
            keys_[slot] = key;
            places_[slot] = place;
        }
    }
    int find(uint64_t key) const { return places_[slotOf(key)]; }

private:
    size_t slotOf(uint64_t key) const {
        const size_t mask = keys_.size() - 1;
        size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 17) & mask;
        while (places_[slot] >= 0 && keys_[slot] != key) slot = (slot + 1) & mask;
        return slot;
    }
    std::vector<uint64_t> keys_;
    std::vector<int> places_;
};

// Answers of each message, in record order, packed one list after another.
struct Answers {
    std::vector<int> start;  // answers of i are at list[start[i]] .. list[start[i + 1]]
    std::vector<int> list;
};

Answers answersOf(const std::vector<int>& answered) {
    Answers answers;
    const size_t count = answered.size();
    answers.start.assign(count + 1, 0);
    for (int parent : answered)
        if (parent >= 0) ++answers.start[static_cast<size_t>(parent) + 1];
    for (size_t i = 0; i < count; ++i) answers.start[i + 1] += answers.start[i];
    answers.list.resize(static_cast<size_t>(answers.start[count]));
    std::vector<int> filled(answers.start.begin(), answers.start.end() - 1);
    for (size_t i = 0; i < count; ++i)
        if (answered[i] >= 0) answers.list[static_cast<size_t>(filled[static_cast<size_t>(answered[i])]++)] = static_cast<int>(i);
    return answers;
}

// Up from the message through what it answers; where the way up comes
// back on itself, the earliest message of the loop.
int firstOfConversation(const std::vector<int>& answered, int shown) {
    std::vector<int> seenAt(answered.size(), -1);
    std::vector<int> way;
    int at = shown;
    while (at >= 0 && seenAt[static_cast<size_t>(at)] < 0) {
        seenAt[static_cast<size_t>(at)] = static_cast<int>(way.size());
        way.push_back(at);
        at = answered[static_cast<size_t>(at)];
    }
    if (at < 0) return way.back();
    int earliest = at;
    for (size_t i = static_cast<size_t>(seenAt[static_cast<size_t>(at)]); i < way.size(); ++i)
        if (way[i] < earliest) earliest = way[i];
    return earliest;
}

}  // namespace

uint64_t linkIdHash(std::string_view id) {
    id = trimmedText(id, " \t\r");
    if (id.empty()) return 0;
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (char c : id) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    return hash == 0 ? 1 : hash;
}

std::vector<int> answeredLinks(const std::vector<MessageLink>& links) {
    // The first message of the packet holding an id or a number stands for
    // it: a board that gives two messages one id links answers to the first.
    FirstPlaces byId(links.size()), byNumber(links.size());
    for (size_t i = 0; i < links.size(); ++i) {
        const MessageLink& link = links[i];
        if (link.id != 0) byId.add(link.id, static_cast<int>(i));
        if (link.number != 0) byNumber.add(numberKey(link.conference, link.number), static_cast<int>(i));
    }
    std::vector<int> answered(links.size(), -1);
    for (size_t i = 0; i < links.size(); ++i) {
        const MessageLink& link = links[i];
        const int self = static_cast<int>(i);
        if (link.answers != 0) {
            int found = byId.find(link.answers);
            if (found >= 0 && found != self) {
                answered[i] = found;
                continue;
            }
        }
        if (link.reference == 0) continue;
        int found = byNumber.find(numberKey(link.conference, link.reference));
        if (found >= 0 && found != self) answered[i] = found;
    }
    return answered;
}

std::vector<ThreadRow> buildThread(const std::vector<MessageLink>& links, int shown) {
    return buildThreadFrom(answeredLinks(links), shown);
}

std::vector<ThreadRow> buildThreadFrom(std::vector<int> answered, int shown) {
    if (shown < 0 || static_cast<size_t>(shown) >= answered.size()) return {};
    for (int& parent : answered)
        if (parent < -1 || parent >= static_cast<int>(answered.size())) parent = -1;
    const int first = firstOfConversation(answered, shown);
    answered[static_cast<size_t>(first)] = -1;  // a loop is cut above its earliest message
    const Answers answers = answersOf(answered);
    // Depth first, without recursion: a chain of answers may be as long as
    // the packet.
    std::vector<ThreadRow> rows;
    std::vector<bool> listed(answered.size(), false);
    std::vector<std::pair<int, int>> pending{{first, 0}};
    while (!pending.empty()) {
        auto [at, depth] = pending.back();
        pending.pop_back();
        if (listed[static_cast<size_t>(at)]) continue;
        listed[static_cast<size_t>(at)] = true;
        rows.push_back({at, depth});
        const int from = answers.start[static_cast<size_t>(at)];
        for (int k = answers.start[static_cast<size_t>(at) + 1]; k-- > from;)
            pending.push_back({answers.list[static_cast<size_t>(k)], depth + 1});
    }
    return rows;
}

}  // namespace brindlex
