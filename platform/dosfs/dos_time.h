// Host times as DOS packed date and time words (dos_time.cpp).
#pragma once

#include <cstdint>
#include <ctime>

namespace dos {

// The earliest date DOS can hold, 1980-01-01: what an entry gets whose time
// cannot be read.
constexpr std::uint16_t FirstDosDate = (1 << 5) | 1;

// The local time of `t` packed as DOS date and time words, clamped to the
// range DOS can hold.
void PackDosTime(std::time_t t, std::uint16_t* date, std::uint16_t* time);

}  // namespace dos
