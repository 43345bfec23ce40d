// The next number of each alias base and extension: one counter per pair
// (alias_counters.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dos {

// The places of an alias's base before its "~number", and of its extension.
constexpr std::size_t AliasBaseLimit = 6;
constexpr std::size_t AliasExtLimit = 3;

// Spreads a hash's bits over its low ones, which pick a table's slot.
inline std::uint64_t MixedHash(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

// A base's next number, and where its latest run of numbers given one after
// another began: the taken table's slot of its first alias plus one, 0 when
// none has been given.
struct Counter {
    std::uint32_t next;
    std::uint32_t runStart;
};

struct CounterSlot {
    char key[AliasBaseLimit + AliasExtLimit +
             1];  // base and extension, zero-padded; last byte 1 when used
    Counter counter;
};

// Grown as bases appear: most directories have few, however many aliases.
struct Counters {
    std::vector<CounterSlot> slots = std::vector<CounterSlot>(16, CounterSlot{});
    std::size_t used = 0;
};

// The counter of `base` and `ext`, at 1 with no run when the pair is new.
Counter* CounterFor(Counters* counters, const char* base, const char* ext);

}  // namespace dos
