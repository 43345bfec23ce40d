// The text of a numbered short alias: BASE~N[.EXT].
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

// BASE~N[.EXT] into `alias` (room for 12 characters and a zero), the base cut so that the name part
// stays within 8 characters. Numbers 1 to 999,999 are written in decimal. A number past that would
// leave no room for the base, and an alias is typed back by its base, so from 1,000,000 on the base
// keeps its first character and the number, counted from 1,000,000, takes the six places behind the
// "~": a letter, then five base-36 digits (0-9, A-Z). The letter keeps those aliases apart from the
// decimal ones, and six places hold more names than a directory can.
void AliasWithNumber(const char* base, const char* ext, std::uint32_t number, char* alias);

// The form of a number's text: its count of decimal places, 1 to 6, or 7 for the lettered numbers
// from 1,000,000 on. All numbers of one form cut a base to the same length.
constexpr int LetteredForm = 7;
int AliasNumberForm(std::uint32_t number);

// How many of the base's characters the alias with `number` keeps.
std::size_t AliasBaseLength(const char* base, std::uint32_t number);

}  // namespace dos
