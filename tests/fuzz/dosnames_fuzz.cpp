// Fuzzes DOS name and alias making for one directory's host names: every
// entry gets a name that no other entry of the directory has, that holds no
// control byte and fits its field, and the same names come out on every run.
// Names differing only in letter case may both stand when both are host
// names kept as they are ("a.txt" beside "A.TXT"); an alias never meets
// another name in any case, and always has a base before its "~".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfs/internal.h"
#include "tests/fuzz/host_names.h"
#include "tests/fuzz/require.h"

namespace {

// The input's host names: split at "/", which no host name holds, without
// "." and "..", sorted by bytes as a directory read delivers them.
std::vector<std::string> HostNamesOf(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> names = fuzzing::HostNamesIn(
        std::string_view(reinterpret_cast<const char*>(data), size), 255, SIZE_MAX);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void CheckName(const std::string& dosName) {
    FUZZ_REQUIRE(!dosName.empty() && dosName.size() < dos::DosNameSize);
    for (unsigned char c : dosName) {
        FUZZ_REQUIRE(c >= 0x20 && c != 0x7F);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> hostNames = HostNamesOf(data, size);
    const std::vector<std::string> dosNames = dos::DosNamesFor(hostNames);
    FUZZ_REQUIRE(dosNames.size() == hostNames.size());
    for (const std::string& dosName : dosNames) CheckName(dosName);
    for (std::size_t i = 0; i < dosNames.size(); ++i) {
        bool kept = dosNames[i] == dos::HostNameToCp437(hostNames[i], nullptr);
        // An alias is typed back by its base, so one stands before its number.
        std::string_view namePart = std::string_view(dosNames[i]).substr(0, dosNames[i].find('.'));
        FUZZ_REQUIRE(kept || namePart.rfind('~') > 0);
        for (std::size_t j = i + 1; j < dosNames.size(); ++j) {
            FUZZ_REQUIRE(dosNames[i] != dosNames[j]);
            bool bothKept = kept && dosNames[j] == dos::HostNameToCp437(hostNames[j], nullptr);
            FUZZ_REQUIRE(bothKept || !dos::SameIgnoringCase(dosNames[i], dosNames[j]));
        }
    }
    // Stable numbering: the same directory gives the same names again.
    FUZZ_REQUIRE(dos::DosNamesFor(hostNames) == dosNames);
    return 0;
}
