// The table of names taken while aliases are numbered, and the walks of
// numbers through it. A directory can hold hundreds of thousands of names, so
// the names taken are kept in a flat open-addressed table, not in a
// node-based set of strings.
#include "platform/dosfs/taken_names.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/dosfs/alias_counters.h"
#include "platform/dosfs/alias_number.h"
#include "platform/dosfs/dos_name.h"
#include "platform/dosfs/names.h"

namespace dos {

namespace {

// A power of two at least twice `count`, so that probes stay short.
std::size_t TableSizeFor(std::size_t count) {
    std::size_t size = 16;
    while (size < count * 2) size *= 2;
    return size;
}

// Names are taken regardless of letter case, so they hash upper-cased.
// An alias is made of capitals already (upper-casing one changes nothing),
// so its hash skips the case table: a large directory hashes one alias or
// more for every entry.
std::uint64_t HashOf(const char* name, bool capitals) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (; *name != '\0'; ++name) {
        h ^= static_cast<unsigned char>(capitals ? *name : UpperDos(*name));
        h *= 0x100000001b3ULL;
    }
    return MixedHash(h);
}

std::uint32_t SkipOf(const TakenNames& taken, std::size_t slot) {
    return taken.skips.empty() ? 0 : taken.skips[slot];
}

bool EqualIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0'; ++a, ++b)
        if (UpperDos(*a) != UpperDos(*b)) return false;
    return *b == '\0';
}

struct Probe {
    std::size_t slot;
    unsigned char tag;
};

// The slot that holds `name`, else the empty slot where it would go.
Probe SlotWithHash(const TakenNames& taken, const char* name, std::uint64_t hash) {
    auto tag = static_cast<unsigned char>(hash >> 56);
    std::size_t mask = taken.slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        std::uint32_t held = taken.slots[i];
        if (held == 0) return {i, tag};
        if (taken.tags[i] == tag && EqualIgnoringCase((*taken.dosNames)[held - 1].text, name))
            return {i, tag};
    }
}

Probe SlotFor(const TakenNames& taken, const char* name) {
    return SlotWithHash(taken, name, HashOf(name, false));
}

Probe SlotForAlias(const TakenNames& taken, const char* alias) {
    return SlotWithHash(taken, alias, HashOf(alias, true));
}

bool IsTaken(const TakenNames& taken, Probe probe) {
    return taken.slots[probe.slot] != 0;
}

// A name already taken keeps its first holder.
void Take(TakenNames* taken, Probe probe, std::size_t index) {
    if (IsTaken(*taken, probe)) return;
    taken->slots[probe.slot] = static_cast<std::uint32_t>(index + 1);
    taken->tags[probe.slot] = probe.tag;
}

// Numbers of one form give their aliases the same shortened base: from 10
// to 99, from 100 to 999 and so on, and past 999,999 the lettered ones.
bool SameForm(std::uint32_t a, std::uint32_t b) {
    return AliasNumberForm(a) == AliasNumberForm(b);
}

// A base that gives numbers of one form one after another takes every
// number of the run for any base its first alias could have been made from
// (such bases agree with it on every shorter form too): the run's first
// alias tells a walk to jump past the whole run at once, rather than pass
// it number by number as a base following another through the same
// shortened forms would. Walks enter runs at their first alias, as each
// form starts a run and the aliases a walk passed send the next walk to
// where it ended.
void ExtendRun(Counter* counter, std::uint32_t number, std::size_t slot, TakenNames* taken) {
    bool continues =
        counter->runStart != 0 && number == counter->next && SameForm(number, number - 1);
    if (!continues) counter->runStart = static_cast<std::uint32_t>(slot + 1);
    taken->skips[counter->runStart - 1] = number + 1;
}

// Where the run of `number`'s form ends for the base cut as that number
// cuts it.
Counter* RunEndFor(TakenRuns* runs, const WaitingAlias& waiting, std::uint32_t number) {
    char shortened[AliasBaseLimit + 1] = {};
    std::memcpy(shortened, waiting.base, AliasBaseLength(waiting.base, number));
    return CounterFor(&runs->ends[AliasNumberForm(number) - 2], shortened, waiting.ext);
}

// A number inside a run jumps to its end, which is free, or is the first
// of the next form, whose run is looked at in turn. A base that gave the
// latest alias cuts its next number as it cut that one while the form
// stays, so its run is the same; no run has been added since, so the
// pointer to it holds.
std::uint32_t TakeFromRuns(const WaitingAlias& waiting, TakenRuns* runs, const Counter* counter) {
    std::uint32_t number = counter->next;
    bool sameRun = runs->latestBase == counter && SameForm(number, number - 1);
    Counter* end = sameRun ? runs->latestEnd : RunEndFor(runs, waiting, number);
    while (end->next > number) {
        number = end->next;
        end = RunEndFor(runs, waiting, number);
    }
    end->next = number + 1;
    runs->latestEnd = end;
    runs->latestBase = counter;
    return number;
}

}  // namespace

TakenNames MakeTakenNames(const DosNames& dosNames, std::size_t count) {
    std::size_t size = TableSizeFor(count);
    return {
        &dosNames, std::vector<std::uint32_t>(size, 0), std::vector<unsigned char>(size, 0), {}};
}

// The lowest free number of the entry's base and extension, from the
// number after the one it gave last. The aliases walked past learn where
// the walk ended, so the next walk through them goes there at once.
void GiveAlias(const WaitingAlias& waiting, std::size_t index, DosName* dosName, TakenNames* taken,
               Counter* counter, std::vector<std::size_t>* passed) {
    if (taken->skips.empty()) taken->skips.assign(taken->slots.size(), 0);
    char alias[DosNameSize] = {};
    std::uint32_t number = counter->next;
    AliasWithNumber(waiting.base, waiting.ext, number, alias);
    Probe probe = SlotForAlias(*taken, alias);
    passed->clear();
    while (IsTaken(*taken, probe)) {
        passed->push_back(probe.slot);
        number = std::max(number + 1, SkipOf(*taken, probe.slot));
        AliasWithNumber(waiting.base, waiting.ext, number, alias);
        probe = SlotForAlias(*taken, alias);
    }
    std::memcpy(dosName->text, alias, sizeof alias);
    Take(taken, probe, index);
    // To the alias just given, not past it: it may start a run.
    for (std::size_t slot : *passed) taken->skips[slot] = number;
    taken->skips[probe.slot] = number + 1;
    ExtendRun(counter, number, probe.slot, taken);
    counter->next = number + 1;
}

// The many bases of a few names each keep no runs: a number of one place
// cuts no base, so only the base's own aliases can hold it.
void GiveAliasAfterRuns(const WaitingAlias& waiting, DosName* dosName, TakenRuns* runs,
                        Counter* counter) {
    std::uint32_t number =
        AliasNumberForm(counter->next) == 1 ? counter->next : TakeFromRuns(waiting, runs, counter);
    char alias[DosNameSize] = {};
    AliasWithNumber(waiting.base, waiting.ext, number, alias);
    std::memcpy(dosName->text, alias, sizeof alias);
    counter->next = number + 1;
}

// Real names are claimed before any alias is made, so an alias never takes
// the name of a file that is really called that. Entries still waiting have
// no name yet, and an empty one holds no "~".
void ClaimRealNames(const DosNames& dosNames, TakenNames* taken) {
    for (std::size_t i = 0; i < dosNames.size(); ++i) {
        const char* dosName = dosNames[i].text;
        if (CouldBeAnAlias(dosName)) Take(taken, SlotFor(*taken, dosName), i);
    }
}

}  // namespace dos
