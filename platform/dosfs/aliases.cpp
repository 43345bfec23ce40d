// The numbered short aliases given to every host name that is not already a
// DOS name. A directory can hold hundreds of thousands of names, so the names
// taken and the numbers reached are kept in flat open-addressed tables, not
// in node-based sets of strings.
#include "platform/dosfs/aliases.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dosfs/alias_counters.h"
#include "platform/dosfs/alias_number.h"
#include "platform/dosfs/dir.h"
#include "platform/dosfs/dos_name.h"
#include "platform/dosfs/names.h"

namespace dos {

namespace {

constexpr std::size_t BaseLimit = AliasBaseLimit;
constexpr std::size_t ExtLimit = AliasExtLimit;

// The pieces an entry's alias is made of, while it waits for its number.
struct WaitingAlias {
    char base[BaseLimit + 1];
    char ext[ExtLimit + 1];
};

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

// ---- The names taken ----

// Open addressing over the entries: a slot holds an entry's index plus one,
// 0 when empty; the name itself stays in the entry's DOS name. A byte of
// each held name's hash lets most probes pass without reading the name.
//
// An alias's slot also says where its numbering goes on: every number from
// its own up to `skips` (exclusive) is taken too, for any base the alias
// could have been made from. Bases whose shortened forms meet at one alias
// stay together at every longer number, since the base only gets shorter as
// numbers grow; so a base walks past the numbers other bases took in a few
// jumps instead of one probe each. 0: not known, the next number. Made
// with the first alias numbered through the table: groups numbered alone
// never need it.
struct TakenNames {
    const DosNames* dosNames;
    std::vector<std::uint32_t> slots;
    std::vector<unsigned char> tags;
    std::vector<std::uint32_t> skips;
};

TakenNames MakeTakenNames(const DosNames& dosNames, std::size_t count) {
    std::size_t size = TableSizeFor(count);
    return {
        &dosNames, std::vector<std::uint32_t>(size, 0), std::vector<unsigned char>(size, 0), {}};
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

// ---- Making an alias ----

// Blanks and dots are left out, anything not allowed becomes "_", letters
// go upper case; at most `limit` characters are kept, then a zero.
void AliasPiece(std::string_view text, std::size_t limit, char* piece) {
    std::size_t length = 0;
    for (char c : text) {
        if (length == limit) break;
        if (c == ' ' || c == '.') continue;
        piece[length++] = IsAllowedDosChar(static_cast<unsigned char>(c)) ? UpperDos(c) : '_';
    }
    piece[length] = '\0';
}

// The base (before the extension's dot) and the extension (after it) an
// alias is made from. A base of nothing but blanks and dots, which only a
// name made of them has, becomes "_": an alias is typed back by its base.
void AliasPiecesOf(std::string_view cp437, WaitingAlias* waiting) {
    std::size_t dot = AliasExtensionDot(cp437);
    AliasPiece(cp437.substr(0, dot), BaseLimit, waiting->base);
    if (waiting->base[0] == '\0') std::memcpy(waiting->base, "_", 2);
    waiting->ext[0] = '\0';
    if (dot != std::string_view::npos) AliasPiece(cp437.substr(dot + 1), ExtLimit, waiting->ext);
}

// Every alias holds a "~", so only the real names that hold one can ever
// be in an alias's way.
bool CouldBeAnAlias(const char* dosName) {
    return std::strchr(dosName, '~') != nullptr;
}

// A waiting entry keeps its alias's pieces in its DOS name's own place,
// behind the zero that marks it as waiting: they need no room of their own.
constexpr std::size_t WaitingBase = 1;
constexpr std::size_t WaitingExt = WaitingBase + sizeof WaitingAlias::base;
static_assert(WaitingExt + sizeof WaitingAlias::ext <= DosNameSize);

bool IsWaiting(const DosName& dosName) {
    return dosName.text[0] == '\0';
}

WaitingAlias PiecesOf(const DosName& dosName) {
    WaitingAlias alias{};
    std::memcpy(alias.base, dosName.text + WaitingBase, sizeof alias.base);
    std::memcpy(alias.ext, dosName.text + WaitingExt, sizeof alias.ext);
    return alias;
}

// Numbers of one form give their aliases the same shortened base: from 10
// to 99, from 100 to 999 and so on, and past 999,999 the lettered ones.
bool SameForm(std::uint32_t a, std::uint32_t b) {
    auto form = [](std::uint32_t n) {
        int places = 1;
        for (; n >= 10 && places <= 6; n /= 10) ++places;
        return places;
    };
    return form(a) == form(b);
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

// The lowest free number of the entry's base and extension, from the
// number after the one it gave last. The aliases walked past learn where
// the walk ended, so the next walk through them goes there at once.
void GiveAlias(const WaitingAlias& waiting, std::size_t index, DosName* dosName, TakenNames* taken,
               Counters* counters, std::vector<std::size_t>* passed) {
    if (taken->skips.empty()) taken->skips.assign(taken->slots.size(), 0);
    char alias[DosNameSize] = {};
    Counter* counter = CounterFor(counters, waiting.base, waiting.ext);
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

// Real names are claimed before any alias is made, so an alias never takes
// the name of a file that is really called that. Entries still waiting have
// no name yet, and an empty one holds no "~".
void ClaimRealNames(const DosNames& dosNames, TakenNames* taken) {
    for (std::size_t i = 0; i < dosNames.size(); ++i) {
        const char* dosName = dosNames[i].text;
        if (CouldBeAnAlias(dosName)) Take(taken, SlotFor(*taken, dosName), i);
    }
}

// ---- Groups that no other group can clash with ----

// An alias keeps at least the first character of its base and the whole
// extension, so only aliases and real "~" names that agree on both can ever
// meet: each such group is numbered on its own. A group with one base and
// no real "~" name cannot meet anything, since its numbers differ, and is
// numbered straight from its counter without the table of names taken,
// which a large directory of generated names would otherwise probe once
// for every alias, far from the cache.
//
// A group's word: bit 0 always set, bits 1..30 count its bases, bit 31
// says a real "~" name is in it.
constexpr std::uint32_t OneBase = 2;
constexpr std::uint32_t RealTilde = std::uint32_t{1} << 31;

// The group of a real name: its first character and its extension, upper
// case, as names are taken regardless of case.
std::uint32_t* GroupOfRealName(Counters* groups, const char* dosName) {
    char first[2] = {UpperDos(dosName[0]), '\0'};
    char ext[DosNameSize] = {};
    if (const char* dot = std::strchr(dosName, '.'))
        for (std::size_t i = 0; dot[i + 1] != '\0' && i < AliasExtLimit; ++i)
            ext[i] = UpperDos(dot[i + 1]);
    return &CounterFor(groups, first, ext)->next;
}

std::uint32_t* GroupOfAlias(Counters* groups, const WaitingAlias& waiting) {
    char first[2] = {waiting.base[0], '\0'};
    return &CounterFor(groups, first, waiting.ext)->next;
}

bool IsAlone(std::uint32_t group) {
    return group == 1 + OneBase;
}

// Every waiting entry's base made known to its counter, and every group's
// word worked out.
void FindGroups(const DosNames& dosNames, Counters* counters, Counters* groups) {
    for (std::size_t i = 0; i < dosNames.size(); ++i) {
        const DosName& dosName = dosNames[i];
        if (IsWaiting(dosName)) {
            WaitingAlias waiting = PiecesOf(dosName);
            std::size_t bases = counters->used;
            CounterFor(counters, waiting.base, waiting.ext);
            if (counters->used != bases) *GroupOfAlias(groups, waiting) += OneBase;
        } else if (CouldBeAnAlias(dosName.text)) {
            *GroupOfRealName(groups, dosName.text) |= RealTilde;
        }
    }
}

// How many names the taken table must hold: the aliases to come and the
// real names that could clash with them, outside the groups alone.
std::size_t ClashingNames(const DosNames& dosNames, Counters* groups) {
    std::size_t clashing = 0;
    for (std::size_t i = 0; i < dosNames.size(); ++i) {
        const DosName& dosName = dosNames[i];
        if (CouldBeAnAlias(dosName.text) ||
            (IsWaiting(dosName) && !IsAlone(*GroupOfAlias(groups, PiecesOf(dosName)))))
            ++clashing;
    }
    return clashing;
}

// The next number of the alias's base, which nothing in its group can hold.
void GiveAliasAlone(const WaitingAlias& waiting, DosName* dosName, Counters* counters) {
    Counter* counter = CounterFor(counters, waiting.base, waiting.ext);
    char alias[DosNameSize] = {};
    AliasWithNumber(waiting.base, waiting.ext, counter->next++, alias);
    std::memcpy(dosName->text, alias, sizeof alias);
}

}  // namespace

// As VFAT: leading dots and blanks start no extension, so ".gitignore" and
// " .txt" have none and take their base from the rest (GITIGN~1, TXT~1),
// and neither has a dot at its end ("README." has the base README).
std::size_t AliasExtensionDot(std::string_view name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == name.size()) return std::string_view::npos;
    std::size_t first = name.find_first_not_of(". ");
    return first < dot ? dot : std::string_view::npos;
}

// The room is the caller's, not the thread's own: a thread-local string
// registers its destructor with the host, which aborts when memory is out.
void FirstDosName(const char* hostName, DosName* dosName, std::string* scratch) {
    std::string& cp437 = *scratch;
    bool lossy = false;
    HostNameToCp437(hostName, &cp437, &lossy);
    *dosName = DosName{};
    if (!lossy && IsKeptDosName(cp437)) {
        std::memcpy(dosName->text, cp437.c_str(), cp437.size() + 1);
        return;
    }
    WaitingAlias alias{};
    AliasPiecesOf(cp437, &alias);
    std::memcpy(dosName->text + WaitingBase, alias.base, sizeof alias.base);
    std::memcpy(dosName->text + WaitingExt, alias.ext, sizeof alias.ext);
}

void NumberAliases(DosNames* dosNames) {
    // One counter per base and extension, so that a directory of many
    // similar names is numbered in one sweep, not searched from 1 each time.
    Counters counters, groups;
    FindGroups(*dosNames, &counters, &groups);
    TakenNames taken = MakeTakenNames(*dosNames, ClashingNames(*dosNames, &groups));
    ClaimRealNames(*dosNames, &taken);
    std::vector<std::size_t> passed;
    for (std::size_t i = 0; i < dosNames->size(); ++i) {
        DosName& dosName = (*dosNames)[i];
        if (!IsWaiting(dosName)) continue;
        WaitingAlias waiting = PiecesOf(dosName);
        if (IsAlone(*GroupOfAlias(&groups, waiting)))
            GiveAliasAlone(waiting, &dosName, &counters);
        else
            GiveAlias(waiting, i, &dosName, &taken, &counters, &passed);
    }
}

void AssignDosNames(HostDirectory* dir) {
    dir->dosNames.Resize(dir->entries.size());
    std::string scratch;
    for (std::size_t i = 0; i < dir->entries.size(); ++i)
        FirstDosName(HostNameOf(*dir, dir->entries[i]), &dir->dosNames[i], &scratch);
    NumberAliases(&dir->dosNames);
}

std::vector<std::string> DosNamesFor(const std::vector<std::string>& sortedHostNames) {
    HostDirectory dir;
    for (const std::string& name : sortedHostNames) AddHostName(&dir, name, 0);
    AssignDosNames(&dir);
    std::vector<std::string> dosNames;
    dosNames.reserve(dir.dosNames.size());
    for (std::size_t i = 0; i < dir.dosNames.size(); ++i)
        dosNames.emplace_back(dir.dosNames[i].text);
    return dosNames;
}

}  // namespace dos
