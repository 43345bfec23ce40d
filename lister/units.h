// Numbers that must fit a field on the console: a size too wide for its
// field is written in units of 1,024, so no console line reaches column 80.
// Each comes as a string, or written into a caller's buffer of NumberSize
// bytes (zero-terminated, the length returned) for the listing's every row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Room for any 64-bit number with its sign, commas, a unit letter and the
// terminating zero.
constexpr size_t NumberSize = 32;

// Digits with comma thousands separators.
std::string FormatNumber(std::int64_t value);
size_t FormatNumber(std::int64_t value, char* text);

// `value` in full: with comma thousands separators when `commas`, as
// FormatNumber writes it, else as bare digits.
size_t Digits(std::int64_t value, bool commas, char* text);

// `value` for a field of `width` characters: in full when it fits (with
// commas when `commas`), else in the smallest of K, M, G, T that fits,
// rounded up, the letter counted in the width. A size beyond what T can
// show in the width (over an exabyte) goes on to P rather than overflow.
std::string FittedSize(std::int64_t value, int width, bool commas);
size_t FittedSize(std::int64_t value, int width, bool commas, char* text);

// The units a byte count can be written in: in full, then K, M, G, T, P.
constexpr int UnitCount = 6;

// `value` in unit `unit` (0 in full, 1 K, ... 5 P), rounded up, with commas:
// "5,386,464K".
std::string InUnit(std::int64_t value, int unit);
