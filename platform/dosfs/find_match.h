// Which names a search's typed name matches (find_match.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dosfs/dir.h"
#include "platform/dosfs/wildcard.h"

namespace dos {

struct NameTest {
    std::string typed;
    std::string typedCp437;  // as given out, when typed on a UTF-8 terminal
    bool wild;               // matched through the template
    bool matchesAll;         // a template of "?" only, as "*.*" gives
    Template pattern;
};

// A name typed in UTF-8 is matched as the code page 437 bytes it stands
// for; one that is not valid UTF-8 may already be those bytes.
NameTest MakeNameTest(const std::string& typed);

// Without wildcards the typed name is looked for as a DOS name, or as the
// host name a Linux user may type.
bool NameMatches(const NameTest& test, const char* dosName, const char* hostName);

// The entries whose names match, by index, in order.
std::vector<std::uint32_t> MatchingEntries(const HostDirectory& dir, const NameTest& test);

}  // namespace dos
