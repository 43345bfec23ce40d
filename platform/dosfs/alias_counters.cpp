// One counter per alias base and extension, in a flat open-addressed table:
// a directory can hold hundreds of thousands of aliases, but seldom many
// bases.
#include "platform/dosfs/alias_counters.h"

#include <cstring>
#include <utility>

namespace dos {

namespace {

// The alias pieces are kept in one key: the base's 6 places, then the
// extension's 3. Neither piece can hold a zero byte, so padding with zeros
// keeps "AB" + "C" apart from "ABC" + "".
void CounterKeyOf(const char* base, const char* ext, char* key) {
    std::memset(key, 0, AliasBaseLimit + AliasExtLimit + 1);
    std::memcpy(key, base, std::strlen(base));
    std::memcpy(key + AliasBaseLimit, ext, std::strlen(ext));
    key[AliasBaseLimit + AliasExtLimit] = 1;
}

bool IsUsed(const CounterSlot& slot) {
    return slot.key[AliasBaseLimit + AliasExtLimit] != 0;
}

// The slot for `key`: the one that holds it, else the empty one where it goes.
CounterSlot* CounterSlotFor(std::vector<CounterSlot>* slots, const char* key) {
    std::uint64_t h = 0;
    for (std::size_t i = 0; i < sizeof CounterSlot::key; ++i)
        h = (h ^ static_cast<unsigned char>(key[i])) * 0x100000001b3ULL;
    std::size_t mask = slots->size() - 1;
    for (std::size_t i = MixedHash(h) & mask;; i = (i + 1) & mask) {
        CounterSlot& slot = (*slots)[i];
        if (!IsUsed(slot) || std::memcmp(slot.key, key, sizeof slot.key) == 0) return &slot;
    }
}

void Grow(Counters* counters) {
    std::vector<CounterSlot> bigger(counters->slots.size() * 2, CounterSlot{});
    for (const CounterSlot& slot : counters->slots)
        if (IsUsed(slot)) *CounterSlotFor(&bigger, slot.key) = slot;
    counters->slots = std::move(bigger);
}

}  // namespace

Counter* CounterFor(Counters* counters, const char* base, const char* ext) {
    char key[sizeof CounterSlot::key];
    CounterKeyOf(base, ext, key);
    CounterSlot* slot = CounterSlotFor(&counters->slots, key);
    if (IsUsed(*slot)) return &slot->counter;
    if ((counters->used + 1) * 2 > counters->slots.size()) {
        Grow(counters);
        slot = CounterSlotFor(&counters->slots, key);
    }
    std::memcpy(slot->key, key, sizeof key);
    slot->counter = {1, 0};
    ++counters->used;
    return &slot->counter;
}

}  // namespace dos
