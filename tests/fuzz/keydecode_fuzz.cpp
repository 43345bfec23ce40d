// Fuzzes the key decoder with arbitrary terminal bytes: it always makes
// progress, hands out only DOS key shapes, and gives the same keys whether
// the bytes arrive all at once or one by one (an unfinished sequence resumed
// where its scan stopped).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/console/keydecode.h"
#include "tests/fuzz/require.h"

namespace {

// A key is one code from 1 to 255, or 0 and a scan code from 1 to 255; a
// swallowed sequence gives none. A lone 0 would make a DOS program read the
// next key as a scan code.
void CheckShape(const keys::Decoded& d) {
    FUZZ_REQUIRE(d.codes.size() <= 2);
    if (d.codes.size() == 1) FUZZ_REQUIRE(d.codes[0] >= 1 && d.codes[0] <= 255);
    if (d.codes.size() == 2) FUZZ_REQUIRE(d.codes[0] == 0 && d.codes[1] >= 1 && d.codes[1] <= 255);
}

// Decodes everything in `bytes` as a reader that has all of it; each step
// takes at least one byte.
std::vector<int> DecodeWhole(std::string_view bytes) {
    std::vector<int> codes;
    while (!bytes.empty()) {
        keys::Decoded d = keys::DecodeKey(bytes, false);
        FUZZ_REQUIRE(!d.needMore && d.used >= 1 && d.used <= bytes.size());
        CheckShape(d);
        codes.insert(codes.end(), d.codes.begin(), d.codes.end());
        bytes.remove_prefix(d.used);
    }
    return codes;
}

// The same bytes arriving one at a time: an unfinished sequence waits for
// the next byte and resumes where its scan stopped, and the end of input
// decides what is left.
std::vector<int> DecodeByteByByte(std::string_view all) {
    std::vector<int> codes;
    std::size_t start = 0;
    std::size_t resume = 0;
    for (std::size_t arrived = 1; arrived <= all.size(); ++arrived) {
        bool last = arrived == all.size();
        while (start < arrived) {
            std::string_view pending = all.substr(start, arrived - start);
            keys::Decoded d = keys::DecodeKey(pending, !last, resume);
            if (d.needMore) {
                FUZZ_REQUIRE(!last && d.used == 0 && d.codes.empty());
                FUZZ_REQUIRE(d.scanned <= pending.size());
                resume = d.scanned;
                break;
            }
            FUZZ_REQUIRE(d.used >= 1 && d.used <= pending.size());
            CheckShape(d);
            codes.insert(codes.end(), d.codes.begin(), d.codes.end());
            start += d.used;
            resume = 0;
        }
    }
    return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FUZZ_REQUIRE(DecodeWhole(bytes) == DecodeByteByByte(bytes));
    return 0;
}
