// Fuzzes the key decoder with arbitrary terminal bytes: it always makes
// progress, hands out only DOS key shapes, and gives the same keys whether
// the bytes arrive all at once or one by one (an unfinished sequence resumed
// where its scan stopped). Then the input picks a run of keys from a table,
// written from the rule, of every sequence a terminal sends and the DOS
// codes each must give, mixed with plain bytes: the decoder must give
// exactly those codes, at once and byte by byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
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

// ---- The table: what each sequence must give ----

struct KnownKey {
    std::string_view bytes;
    std::vector<int> codes;  // empty: swallowed whole
};

constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81,
              Ins = 82, Del = 83, F1 = 59;

std::vector<int> Scan(int code) {
    return {0, code};
}

const std::vector<KnownKey>& Table() {
    static const std::vector<KnownKey> table = {
        // Cursor keys, normal and application mode, with a modifier ignored.
        {"\x1b[A", Scan(Up)},
        {"\x1b[B", Scan(Down)},
        {"\x1b[C", Scan(Right)},
        {"\x1b[D", Scan(Left)},
        {"\x1b[H", Scan(Home)},
        {"\x1b[F", Scan(End)},
        {"\x1bOA", Scan(Up)},
        {"\x1bOB", Scan(Down)},
        {"\x1bOC", Scan(Right)},
        {"\x1bOD", Scan(Left)},
        {"\x1bOH", Scan(Home)},
        {"\x1bOF", Scan(End)},
        {"\x1b[1;5A", Scan(Up)},
        {"\x1b[1;2F", Scan(End)},
        // The editing keys as ESC [ n ~, both numberings of Home and End.
        {"\x1b[1~", Scan(Home)},
        {"\x1b[2~", Scan(Ins)},
        {"\x1b[3~", Scan(Del)},
        {"\x1b[4~", Scan(End)},
        {"\x1b[5~", Scan(PgUp)},
        {"\x1b[6~", Scan(PgDn)},
        {"\x1b[7~", Scan(Home)},
        {"\x1b[8~", Scan(End)},
        {"\x1b[3;5~", Scan(Del)},
        // Function keys: xterm's F1..F4, the numbered F1..F10, the Linux
        // console's F1..F5.
        {"\x1bOP", Scan(F1)},
        {"\x1bOQ", Scan(F1 + 1)},
        {"\x1bOR", Scan(F1 + 2)},
        {"\x1bOS", Scan(F1 + 3)},
        {"\x1b[11~", Scan(F1)},
        {"\x1b[12~", Scan(F1 + 1)},
        {"\x1b[13~", Scan(F1 + 2)},
        {"\x1b[14~", Scan(F1 + 3)},
        {"\x1b[15~", Scan(F1 + 4)},
        {"\x1b[17~", Scan(F1 + 5)},
        {"\x1b[18~", Scan(F1 + 6)},
        {"\x1b[19~", Scan(F1 + 7)},
        {"\x1b[20~", Scan(F1 + 8)},
        {"\x1b[21~", Scan(F1 + 9)},
        {"\x1b[[A", Scan(F1)},
        {"\x1b[[B", Scan(F1 + 1)},
        {"\x1b[[C", Scan(F1 + 2)},
        {"\x1b[[D", Scan(F1 + 3)},
        {"\x1b[[E", Scan(F1 + 4)},
        // Plain keys that are not what they seem.
        {std::string_view("\0", 1), Scan(3)},  // Ctrl-@
        {"\x7f", {8}},                         // Backspace as terminals send it
        {"\b", {8}},
        {"\r", {13}},
        {"\n", {13}},
        {"\x03", {3}},  // Ctrl-C read raw is a key
        {"\t", {9}},
        // Characters beyond ASCII come as UTF-8: one key, the CP437 byte of
        // their glyph, or none when the code page lacks it (or has it only
        // below 128, where it would read as a control key).
        {"\xc3\xa9", {130}},       // é
        {"\xc3\x89", {144}},       // É
        {"\xc3\xbc", {129}},       // ü
        {"\xc3\xb1", {164}},       // ñ
        {"\xe2\x96\x91", {176}},   // ░
        {"\xe2\x94\x80", {196}},   // ─
        {"\xce\xb1", {224}},       // α
        {"\xe2\x82\xac", {}},      // € is not in the code page
        {"\xe2\x98\xba", {}},      // ☺ is, but at 1
        {"\xf0\x9f\x98\x80", {}},  // an emoji
        {"\xc3"
         "A",
         {0xc3, 'A'}},     // a character cut short: its bytes are keys
        {"\xff", {0xff}},  // no UTF-8 at all
        {"\x80", {0x80}},
        {"\x1b", {27}},  // a lone Escape
        // Sequences no key sends, or keys without a DOS code: swallowed whole,
        // never letters.
        {"\x1b[Z", {}},
        {"\x1b[99~", {}},
        {"\x1b[16~", {}},
        {"\x1b[200~", {}},    // a paste's start
        {"\x1b[12;40R", {}},  // a cursor position answer
        {"\x1b[?1;2c", {}},
        {"\x1bOx", {}},
        {"\x1b[[F", {}},
        // A terminal's late answer about its background: never keys.
        {"\x1b]11;rgb:0000/0000/0000\a", {}},
        {"\x1b]11;rgb:ffff/ffff/ffff\x1b\\", {}},
        // Alt and a key: Escape with the key right behind it.
        {"\x1b"
         "a",
         Scan(30)},
        {"\x1bQ", Scan(16)},
        {"\x1bm", Scan(50)},
        {"\x1b"
         "5",
         Scan(124)},
        {"\x1b/", Scan(53)},
        {"\x1b\x7f", Scan(14)},
        {"\x1b!", {}},
    };
    return table;
}

// What an Escape before it would take as the rest of a sequence or as the
// key pressed with Alt: printable ASCII, Backspace and Enter.
bool JoinsAnEscape(char c) {
    return (c >= 0x20 && c <= 0x7e) || c == '\x7f' || c == '\b' || c == '\r';
}

// Each input byte below 128 picks a table entry (past the table, none);
// one from 128 up stands for the ASCII byte 128 below it, which gives its
// own code but for the few the rule maps. A lone Escape is Escape only when
// what follows cannot continue it or make it Alt: such a piece right after
// one is left out.
void BuildFromTable(std::string_view input, std::string* bytes, std::vector<int>* codes) {
    const std::vector<KnownKey>& table = Table();
    bool afterLoneEscape = false;
    for (char c : input) {
        auto pick = static_cast<unsigned char>(c);
        char plain = static_cast<char>(pick - 128);
        if (pick < 128 && pick >= table.size()) continue;
        std::string_view piece = pick < 128 ? table[pick].bytes : std::string_view(&plain, 1);
        if (afterLoneEscape && JoinsAnEscape(piece[0])) continue;
        *bytes += piece;
        afterLoneEscape = piece == "\x1b";
        if (pick < 128) {
            codes->insert(codes->end(), table[pick].codes.begin(), table[pick].codes.end());
        } else if (plain == 0) {
            codes->insert(codes->end(), {0, 3});  // Ctrl-@
        } else {
            codes->push_back(plain == 0x7f || plain == '\b'   ? 8
                             : plain == '\r' || plain == '\n' ? 13
                                                              : plain);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FUZZ_REQUIRE(DecodeWhole(bytes) == DecodeByteByByte(bytes));

    std::string keys;
    std::vector<int> expected;
    BuildFromTable(bytes, &keys, &expected);
    FUZZ_REQUIRE(DecodeWhole(keys) == expected);
    FUZZ_REQUIRE(DecodeByteByByte(keys) == expected);
    return 0;
}
