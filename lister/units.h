// Numbers that must fit a field on the console: a size too wide for its
// field is written in units of 1,024, so no console line reaches column 80.
#pragma once

#include <cstdint>
#include <string>

// Digits with comma thousands separators.
std::string FormatNumber(std::int64_t value);

// `value` for a field of `width` characters: in full when it fits (with
// commas when `commas`), else in the smallest of K, M, G, T that fits,
// rounded up, the letter counted in the width. A size beyond what T can
// show in the width (over an exabyte) goes on to P rather than overflow.
std::string FittedSize(std::int64_t value, int width, bool commas);

// The units a byte count can be written in: in full, then K, M, G, T, P.
constexpr int UnitCount = 6;

// `value` in unit `unit` (0 in full, 1 K, ... 5 P), rounded up, with commas:
// "5,386,464K".
std::string InUnit(std::int64_t value, int unit);
