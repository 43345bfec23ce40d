// Fuzzes DOS name and alias making for one directory's host names, against
// the rule as written here: a host name that is an 8.3 name (or a short dot
// name) stays as it is; any other gets BASE~N[.EXT] with the base and
// extension made from its own name (never an empty base), N the lowest
// number its base and extension had free, given in the order of the host
// names' bytes. No two names meet in any letter case, except two host names
// kept as they are ("a.txt" beside "A.TXT").
//
// Input: host names separated by "/" or NUL. Or, when it begins with byte
// 1, a directory too large to type: a count (three bytes, little-endian)
// and a number of bases (two), then three pieces separated by "/"; name i
// is piece 1, i modulo the bases in four digits, piece 2, i in four digits,
// piece 3 (as "ne0042xx1042.txt"). Aliases that cost names times bases show
// there: past the per-input timeout.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dosfs/aliases.h"
#include "platform/dosfs/names.h"
#include "tests/fuzz/host_names.h"
#include "tests/fuzz/require.h"

namespace {

// Names in a generated directory: enough for aliases that cost names times
// bases (150,000 over 1,000 bases) to pass the per-input timeout.
constexpr std::size_t MostGeneratedNames = 200'000;

std::vector<std::string> GeneratedNames(std::string_view input) {
    auto number = [&](std::size_t at, std::size_t bytes) {
        std::size_t value = 0;
        for (std::size_t i = 0; i < bytes && at + i < input.size(); ++i)
            value |= std::size_t{static_cast<unsigned char>(input[at + i])} << (8 * i);
        return value;
    };
    std::size_t count = std::min<std::size_t>(number(1, 3), MostGeneratedNames);
    std::size_t bases = std::max<std::size_t>(number(4, 2), 1);
    std::vector<std::string> pieces = {"", "", ""};
    std::size_t piece = 0;
    for (std::size_t i = 6; i < input.size() && piece < 3; ++i) {
        if (input[i] == '/' || input[i] == '\0')
            ++piece;
        else if (pieces[piece].size() < 40)
            pieces[piece] += input[i];
    }
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        char digits[2][24];
        std::snprintf(digits[0], sizeof digits[0], "%04zu", i % bases);
        std::snprintf(digits[1], sizeof digits[1], "%04zu", i);
        names.push_back(pieces[0] + digits[0] + pieces[1] + digits[1] + pieces[2]);
    }
    return names;
}

// The input's host names without "." and "..", sorted by bytes and each
// once, as a directory read delivers them.
std::vector<std::string> HostNamesOf(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> names = !input.empty() && input[0] == 1
                                         ? GeneratedNames(input)
                                         : fuzzing::HostNamesIn(input, 255, SIZE_MAX);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) {
                                   return name.empty() || name == "." || name == ".." ||
                                          name.find('/') != std::string::npos ||
                                          name.find('\0') != std::string::npos;
                               }),
                names.end());
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// ---- The rule, written from its text ----

// Code page 437's upper half, byte 128 on, as the characters it shows.
constexpr std::u32string_view UpperHalf =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";
static_assert(UpperHalf.size() == 128);

// The small letters beyond ASCII that code page 437 also has as capitals.
constexpr std::u32string_view Smalls = U"éöñüäåæç";
constexpr std::u32string_view Capitals = U"ÉÖÑÜÄÅÆÇ";

// One UTF-8 character at text[*at] (advanced past it), or -1 for a byte that
// starts none: a stray continuation, a sequence cut short, an overlong form,
// a surrogate or a value past U+10FFFF.
long NextCharacter(std::string_view text, std::size_t* at) {
    const auto lead = static_cast<unsigned char>(text[*at]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    if (length == 0 || *at + length > text.size()) {
        ++*at;
        return -1;
    }
    long code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[*at + i]);
        if (next < 0x80 || next > 0xBF) {
            ++*at;
            return -1;
        }
        code = code * 64 + (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++*at;
        return -1;
    }
    *at += length;
    return code;
}

// A host name's bytes in code page 437: each character the code page has
// as itself (controls below 32 too, which no kept name or alias lets
// through), any other and every byte that is not UTF-8 "_", and *lossy set.
std::string ToCp437(std::string_view name, bool* lossy) {
    std::string out;
    for (std::size_t at = 0; at < name.size();) {
        long code = NextCharacter(name, &at);
        std::size_t high =
            code >= 0x80 ? UpperHalf.find(static_cast<char32_t>(code)) : std::u32string_view::npos;
        if (code >= 0 && code < 0x7F)
            out += static_cast<char>(code);
        else if (high != std::u32string_view::npos)
            out += static_cast<char>(0x80 + high);
        else {
            out += '_';
            *lossy = true;
        }
    }
    return out;
}

// Capitals: ASCII's, and code page 437's own for the letters it has both of.
char Capital(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) return c;
    std::size_t small = Smalls.find(UpperHalf[byte - 0x80]);
    if (small == std::u32string_view::npos) return c;
    return static_cast<char>(0x80 + UpperHalf.find(Capitals[small]));
}

bool Allowed(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 128 ||
           std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) !=
               std::string_view::npos;
}

bool AllAllowed(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return Allowed(static_cast<unsigned char>(c)); });
}

// 1 to 8 allowed characters, then optionally a dot and 1 to 3 more; or a
// name of at most 8 that begins with "." and holds only dots and allowed
// characters after it.
bool StaysAsItIs(std::string_view name) {
    if (name.size() >= 2 && name.size() <= 8 && name[0] == '.')
        return std::all_of(name.begin() + 1, name.end(), [](char c) {
            return c == '.' || Allowed(static_cast<unsigned char>(c));
        });
    std::size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    if (base.empty() || base.size() > 8 || !AllAllowed(base)) return false;
    if (dot == std::string_view::npos) return true;
    std::string_view ext = name.substr(dot + 1);
    return !ext.empty() && ext.size() <= 3 && AllAllowed(ext);
}

// Blanks and dots left out, others not allowed made "_", capitals, at most
// `limit` kept.
std::string AliasPiece(std::string_view text, std::size_t limit) {
    std::string piece;
    for (char c : text) {
        if (piece.size() == limit) break;
        if (c == ' ' || c == '.') continue;
        piece += Allowed(static_cast<unsigned char>(c)) ? Capital(c) : '_';
    }
    return piece;
}

struct Pieces {
    std::string base;  // up to 6
    std::string ext;   // up to 3
};

// Before and after the last dot; a last dot with only dots and blanks
// before it starts no extension. An alias is typed back by its base, so a
// base of nothing (a name of blanks and dots) is "_".
Pieces PiecesOf(std::string_view name) {
    std::size_t dot = name.rfind('.');
    bool hasExt = dot != std::string_view::npos &&
                  name.substr(0, dot).find_first_not_of(". ") != std::string_view::npos;
    Pieces pieces =
        hasExt ? Pieces{AliasPiece(name.substr(0, dot), 6), AliasPiece(name.substr(dot + 1), 3)}
               : Pieces{AliasPiece(name, 6), ""};
    if (pieces.base.empty()) pieces.base = "_";
    return pieces;
}

// Numbers to 999,999 in decimal; from 1,000,000 on, counted from there, a
// letter and five base-36 digits, so the base always keeps a character.
std::string NumberText(std::uint32_t number) {
    if (number <= 999999) return std::to_string(number);
    const char* places = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::uint64_t past = number - 1000000;
    std::string text;
    for (int i = 0; i < 5; ++i, past /= 36) text.insert(text.begin(), places[past % 36]);
    return std::string(1, static_cast<char>('A' + past % 26)) + text;
}

// The number NumberText gave `text`, or 0 when it gives no number that way.
std::uint32_t NumberOfText(const std::string& text) {
    if (!text.empty() && text.size() <= 6 && text[0] != '0' &&
        text.find_first_not_of("0123456789") == std::string::npos)
        return static_cast<std::uint32_t>(std::stoul(text));
    if (text.size() != 6 || text[0] < 'A' || text[0] > 'Z' ||
        text.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos)
        return 0;
    std::uint64_t number = static_cast<std::uint64_t>(text[0] - 'A');
    for (std::size_t i = 1; i < 6; ++i)
        number = number * 36 +
                 static_cast<std::uint64_t>(std::isdigit(static_cast<unsigned char>(text[i]))
                                                ? text[i] - '0'
                                                : text[i] - 'A' + 10);
    return number + 1000000 <= UINT32_MAX ? static_cast<std::uint32_t>(number + 1000000) : 0;
}

std::string AliasOf(const Pieces& pieces, std::uint32_t number) {
    std::string digits = NumberText(number);
    std::string alias = pieces.base.substr(0, 7 - digits.size()) + "~" + digits;
    if (!pieces.ext.empty()) alias += "." + pieces.ext;
    return alias;
}

// The number of `alias` when it is BASE~N[.EXT] of these pieces, else 0.
// Neither piece holds a dot; both may hold a "~".
std::uint32_t NumberIn(const std::string& alias, const Pieces& pieces) {
    std::string namePart = alias.substr(0, alias.find('.'));
    std::size_t tilde = namePart.rfind('~');
    if (tilde == std::string::npos) return 0;
    std::uint32_t number = NumberOfText(namePart.substr(tilde + 1));
    return number != 0 && AliasOf(pieces, number) == alias ? number : 0;
}

// The first number whose text has the length and kind of `number`'s
// (1, 10, 100... or 1,000,000 for the lettered ones): the numbers from
// there share one cut of the base.
std::uint32_t FirstOfItsForm(std::uint32_t number) {
    if (number > 999999) return 1000000;
    std::uint32_t first = 1;
    while (first * 10 <= number) first *= 10;
    return first;
}

std::uint32_t LastOfItsForm(std::uint32_t first) {
    return first == 1000000 ? UINT32_MAX : first == 100000 ? 999999 : first * 10 - 1;
}

// A name PREFIX~N[.EXT] as its form, the name with N made the first number
// of its form, and N.
struct Numbered {
    std::string form;
    std::uint32_t number;
};

bool SplitNumbered(const std::string& name, Numbered* out) {
    std::size_t dot = name.find('.');
    std::size_t tilde = name.substr(0, dot).rfind('~');
    if (tilde == std::string::npos) return false;
    std::size_t end = dot == std::string::npos ? name.size() : dot;
    std::string digits = name.substr(tilde + 1, end - tilde - 1);
    out->number = NumberOfText(digits);
    if (out->number == 0) return false;
    out->form = name;
    out->form.replace(tilde + 1, digits.size(), NumberText(FirstOfItsForm(out->number)));
    return true;
}

std::string Folded(const std::string& name) {
    std::string folded = name;
    for (char& c : folded) c = Capital(c);
    return folded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> hostNames = HostNamesOf(data, size);
    const std::vector<std::string> dosNames = dos::DosNamesFor(hostNames);
    FUZZ_REQUIRE(dosNames.size() == hostNames.size());

    // Every name folded, with the entries that hold it: names meet only
    // when both stayed as they are.
    std::unordered_map<std::string, std::vector<std::size_t>> holders;
    std::vector<bool> kept(hostNames.size());
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        bool lossy = false;
        std::string cp437 = ToCp437(hostNames[i], &lossy);
        kept[i] = !lossy && StaysAsItIs(cp437);
        if (kept[i]) FUZZ_REQUIRE(dosNames[i] == cp437);
        std::vector<std::size_t>& same = holders[Folded(dosNames[i])];
        for (std::size_t other : same) FUZZ_REQUIRE(kept[i] && kept[other]);
        same.push_back(i);
    }

    // Each alias is made of its own name's pieces, and one base and
    // extension is numbered in byte order.
    std::unordered_map<std::string, std::uint32_t> highest;  // base "." ext -> number
    std::unordered_map<std::string, Pieces> piecesOf;
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        if (kept[i]) continue;
        bool lossy = false;
        Pieces pieces = PiecesOf(ToCp437(hostNames[i], &lossy));
        std::uint32_t number = NumberIn(dosNames[i], pieces);
        FUZZ_REQUIRE(number >= 1);
        std::string key = pieces.base + "." + pieces.ext;
        auto [last, first] = highest.try_emplace(key, number);
        FUZZ_REQUIRE(first || number > last->second);
        last->second = number;
        piecesOf[key] = pieces;
    }

    // A number below a base's highest that it did not get is held by some
    // other name, so it was not free. Bases that share their cut form for a
    // number's length share the numbers too, so each form's held numbers
    // must run without a gap up to the highest any of its bases needs:
    // counted once per form, not walked once per base.
    std::unordered_map<std::string, std::uint32_t> needed;  // form -> up to
    for (const auto& [key, top] : highest) {
        for (std::uint32_t from = 1; from <= top; from = LastOfItsForm(from) + 1) {
            std::uint32_t& upTo = needed[Folded(AliasOf(piecesOf[key], from))];
            upTo = std::max(upTo, std::min(top, LastOfItsForm(from)));
            if (from == 1000000) break;
        }
    }
    std::unordered_map<std::string, std::uint32_t> held;  // form -> numbers held
    for (const auto& [name, entries] : holders) {
        Numbered numbered;
        if (!SplitNumbered(name, &numbered)) continue;
        auto need = needed.find(numbered.form);
        if (need != needed.end() && numbered.number <= need->second) ++held[numbered.form];
    }
    for (const auto& [form, upTo] : needed) {
        Numbered numbered;
        FUZZ_REQUIRE(SplitNumbered(form, &numbered));
        FUZZ_REQUIRE(held[form] == upTo - numbered.number + 1);
    }

    // The same directory gives the same names again.
    FUZZ_REQUIRE(dos::DosNamesFor(hostNames) == dosNames);
    return 0;
}
