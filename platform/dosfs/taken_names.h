// The names taken while aliases are numbered, and each alias's walk past
// them to its number (taken_names.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/dosfs/alias_counters.h"
#include "platform/dosfs/alias_number.h"
#include "platform/dosfs/dos_name.h"

namespace dos {

// The pieces an entry's alias is made of, while it waits for its number.
struct WaitingAlias {
    char base[AliasBaseLimit + 1];
    char ext[AliasExtLimit + 1];
};

// Every alias holds a "~", so only the real names that hold one can ever
// be in an alias's way.
inline bool CouldBeAnAlias(const char* dosName) {
    return std::strchr(dosName, '~') != nullptr;
}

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

// Room for `count` names of `dosNames`, none taken yet.
TakenNames MakeTakenNames(const DosNames& dosNames, std::size_t count);

// Takes the real names that an alias could meet.
void ClaimRealNames(const DosNames& dosNames, TakenNames* taken);

// Gives entry `index` the lowest number of its base and extension that is
// free, from `counter`'s next, and takes it.
void GiveAlias(const WaitingAlias& waiting, std::size_t index, DosName* dosName, TakenNames* taken,
               Counter* counter, std::vector<std::size_t>* passed);

// The aliases taken in the groups that hold no real "~" name, where only
// aliases can be in an alias's way. There, the numbers taken by one
// shortened base and extension within one form always run without a gap
// from the form's first number: every base meets a form at its first
// number (coming from 1 or from the form before), and each alias takes the
// first number free from there. So one number per shortened base,
// extension and form, where its run ends, says all that is taken, and a
// base walks past the others in one step per form instead of a probe of a
// table as large as the directory. Each counter's `next` is the end of its
// run (1, below any number of the form, while the run is empty). Numbers
// of one place keep no runs: they cut no base, so a base's own counter
// says which of them it has taken. The run the latest alias went to, and
// whose base that was, let a base whose entries come one after another go
// on without looking its run up.
struct TakenRuns {
    Counters ends[LetteredForm - 1];  // the forms of 2 places on
    Counter* latestEnd = nullptr;
    const Counter* latestBase = nullptr;
};

// Gives the entry the lowest number of its base and extension that is
// free, from `counter`'s next, and takes it.
void GiveAliasAfterRuns(const WaitingAlias& waiting, DosName* dosName, TakenRuns* runs,
                        Counter* counter);

}  // namespace dos
