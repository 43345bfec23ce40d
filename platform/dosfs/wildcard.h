// DOS wildcard matching over the 11 places of an 8.3 name (wildcard.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace dos {

// A name as DOS matches it: its part before the first dot in 8 places, the
// part after it in 3, blanks padding, what does not fit dropped, "*" filling
// the rest of its part with "?", letters upper-cased. A name that begins
// with "." is all name, as the lister splits it.
constexpr std::size_t TemplateSize = 11;
using Template = std::array<char, TemplateSize>;
Template TemplateOf(std::string_view name);
// "?" in the pattern matches any character, the padding included.
bool TemplateMatches(const Template& pattern, const Template& name);
bool HasWildcard(std::string_view text);

}  // namespace dos
