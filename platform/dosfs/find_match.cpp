// Which names a search's typed name matches: through the DOS template when
// it has wildcards, else as a DOS name or the host name itself.
#include "platform/dosfs/find_match.h"

#include <algorithm>

#include "platform/dosfs/names.h"

namespace dos {

namespace {

// A host name beyond ASCII in the code page 437 form that typed names come in.
bool SameAsCp437(const char* hostName, const std::string& typed) {
    if (!HasBytesBeyondAscii(hostName)) return false;
    return SameDosName(HostNameToCp437(hostName, nullptr), typed);
}

}  // namespace

NameTest MakeNameTest(const std::string& typed) {
    bool lossy = false;
    NameTest test{typed, HostNameToCp437(typed, &lossy), HasWildcard(typed), false, {}};
    test.pattern = TemplateOf(lossy ? test.typed : test.typedCp437);
    test.matchesAll = test.wild && std::all_of(test.pattern.begin(), test.pattern.end(),
                                               [](char c) { return c == '?'; });
    return test;
}

bool NameMatches(const NameTest& test, const char* dosName, const char* hostName) {
    if (test.matchesAll) return true;
    if (test.wild) return TemplateMatches(test.pattern, TemplateOf(dosName));
    return SameDosName(dosName, test.typed) || SameDosName(dosName, test.typedCp437) ||
           SameIgnoringCase(hostName, test.typed) || SameAsCp437(hostName, test.typed);
}

std::vector<std::uint32_t> MatchingEntries(const HostDirectory& dir, const NameTest& test) {
    std::vector<std::uint32_t> chosen;
    for (std::size_t i = 0; i < dir.entries.size(); ++i)
        if (NameMatches(test, dir.dosNames[i].text, HostNameOf(dir, dir.entries[i])))
            chosen.push_back(static_cast<std::uint32_t>(i));
    return chosen;
}

}  // namespace dos
