// Local times and their DOS date and time words, for tests that make files
// at a known moment or build find records by hand.
#pragma once

#include <cstdint>
#include <ctime>

namespace testkit {

// The host time of a local wall-clock moment, daylight saving decided by the
// zone as the file system's own conversion decides it.
inline std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

inline std::uint16_t DosDate(int year, int month, int day) {
    return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

// DOS keeps seconds in two-second steps; an odd second rounds down.
inline std::uint16_t DosTime(int hour, int minute, int second = 0) {
    return static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

// The moment every file of a TempTree carries unless a test says otherwise.
inline const std::time_t FixedTime = LocalTime(2001, 2, 3, 4, 5, 6);

}  // namespace testkit
