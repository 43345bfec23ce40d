// The numbered short aliases given to every host name that is not already a
// DOS name. A directory can hold hundreds of thousands of names, so the
// numbers reached are kept in a flat open-addressed table, not in a
// node-based map of strings; the names taken are kept by taken_names.cpp.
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
#include "platform/dosfs/taken_names.h"

namespace dos {

namespace {

constexpr std::size_t BaseLimit = AliasBaseLimit;
constexpr std::size_t ExtLimit = AliasExtLimit;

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

// ---- Groups that no other group can clash with ----

// An alias keeps at least the first character of its base and the whole
// extension, so only aliases and real "~" names that agree on both can ever
// meet: each such group is numbered on its own. A group with one base and
// no real "~" name cannot meet anything, since its numbers differ, and is
// numbered straight from its counter. A group with no real "~" name meets
// only its own aliases, whose runs of numbers say what is taken. Only the
// groups that hold a real "~" name need the table of names taken, which a
// large directory of generated names would otherwise probe once for every
// alias, far from the cache.
//
// A group's counter keeps its word in `next` and how many aliases it has in
// `runStart`. The word: bit 0 always set, bits 1..30 count its bases, bit 31
// says a real "~" name is in it.
constexpr std::uint32_t OneBase = 2;
constexpr std::uint32_t RealTilde = std::uint32_t{1} << 31;

// The group of a real name: its first character and its extension, upper
// case, as names are taken regardless of case.
Counter* GroupOfRealName(Counters* groups, const char* dosName) {
    char first[2] = {UpperDos(dosName[0]), '\0'};
    char ext[DosNameSize] = {};
    if (const char* dot = std::strchr(dosName, '.'))
        for (std::size_t i = 0; dot[i + 1] != '\0' && i < AliasExtLimit; ++i)
            ext[i] = UpperDos(dot[i + 1]);
    return CounterFor(groups, first, ext);
}

Counter* GroupOfAlias(Counters* groups, const WaitingAlias& waiting) {
    char first[2] = {waiting.base[0], '\0'};
    return CounterFor(groups, first, waiting.ext);
}

bool IsAlone(const Counter& group) {
    return group.next == 1 + OneBase;
}

bool HasRealTilde(const Counter& group) {
    return (group.next & RealTilde) != 0;
}

// Two waiting entries whose alias is made of the same pieces: their whole
// names are equal, as the room behind the pieces is left zero. Compared
// whole, not piece by piece, since the walks over a large directory make
// this test for every entry.
bool SamePieces(const DosName& a, const DosName& b) {
    return std::memcmp(a.text, b.text, DosNameSize) == 0;
}

// The names that must go into the table of names taken: the real "~"
// names, and the aliases of the groups that hold one.
std::size_t ClashingNames(const Counters& groups, std::size_t realTildes) {
    std::size_t clashing = realTildes;
    for (const CounterSlot& slot : groups.slots)
        if (HasRealTilde(slot.counter)) clashing += slot.counter.runStart;
    return clashing;
}

// Every waiting entry's base made known to its counter, and every group's
// word and count of aliases worked out; gives the count of names the table
// of names taken must hold. Entries of one base mostly come one after
// another, as the names are sorted, so they look their group up once.
std::size_t FindGroups(const DosNames& dosNames, Counters* counters, Counters* groups) {
    std::size_t realTildes = 0;
    DosName last{};
    Counter* lastGroup = nullptr;
    for (std::size_t i = 0; i < dosNames.size(); ++i) {
        const DosName& dosName = dosNames[i];
        if (IsWaiting(dosName)) {
            if (lastGroup == nullptr || !SamePieces(dosName, last)) {
                WaitingAlias waiting = PiecesOf(dosName);
                std::size_t bases = counters->used;
                CounterFor(counters, waiting.base, waiting.ext);
                lastGroup = GroupOfAlias(groups, waiting);
                if (counters->used != bases) lastGroup->next += OneBase;
                last = dosName;
            }
            ++lastGroup->runStart;
        } else if (CouldBeAnAlias(dosName.text)) {
            GroupOfRealName(groups, dosName.text)->next |= RealTilde;
            ++realTildes;
            lastGroup = nullptr;  // the groups' table may have grown
        }
    }
    return ClashingNames(*groups, realTildes);
}

// The next number of the alias's base, which nothing in its group can hold.
void GiveAliasAlone(const WaitingAlias& waiting, DosName* dosName, Counter* counter) {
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
    std::size_t clashing = FindGroups(*dosNames, &counters, &groups);
    TakenNames taken = MakeTakenNames(*dosNames, clashing);
    if (clashing != 0) ClaimRealNames(*dosNames, &taken);
    TakenRuns runs;
    std::vector<std::size_t> passed;
    // No base or group is added from here on, so their counters stay put.
    DosName last{};
    WaitingAlias waiting{};
    Counter* group = nullptr;
    Counter* counter = nullptr;
    for (std::size_t i = 0; i < dosNames->size(); ++i) {
        DosName& dosName = (*dosNames)[i];
        if (!IsWaiting(dosName)) continue;
        if (counter == nullptr || !SamePieces(dosName, last)) {
            waiting = PiecesOf(dosName);
            group = GroupOfAlias(&groups, waiting);
            counter = CounterFor(&counters, waiting.base, waiting.ext);
            last = dosName;
        }
        if (IsAlone(*group))
            GiveAliasAlone(waiting, &dosName, counter);
        else if (!HasRealTilde(*group))
            GiveAliasAfterRuns(waiting, &dosName, &runs, counter);
        else
            GiveAlias(waiting, i, &dosName, &taken, counter, &passed);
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
