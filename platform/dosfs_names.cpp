// DOS names for host names: UTF-8 to code page 437, the 8.3 test, and the
// numbered short aliases given to every name that is not already 8.3.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/dosfs_internal.h"

namespace dos {

namespace {

// The Unicode characters of CP437's upper half, byte 128 first. The lower
// half is ASCII for the printable characters; its picture glyphs for the
// control bytes are never produced, since a control byte in a DOS name could
// reach the terminal as a control.
constexpr std::array<std::uint16_t, 128> UpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// CP437 byte of a Unicode character, 0 when the code page lacks it.
unsigned char Cp437ByteOf(std::uint32_t codePoint) {
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<unsigned char>(codePoint);
    static const std::unordered_map<std::uint32_t, unsigned char> reverse = [] {
        std::unordered_map<std::uint32_t, unsigned char> table;
        for (std::size_t i = 0; i < UpperHalf.size(); ++i)
            table.emplace(UpperHalf[i], static_cast<unsigned char>(128 + i));
        return table;
    }();
    auto found = reverse.find(codePoint);
    return found == reverse.end() ? 0 : found->second;
}

// One UTF-8 character from text[*pos]; advances *pos. Returns -1 for a byte
// that does not start a valid, shortest-form sequence (it alone is consumed).
long DecodeUtf8(std::string_view text, std::size_t* pos) {
    auto lead = static_cast<unsigned char>(text[*pos]);
    std::size_t length = lead < 0x80             ? 1
                         : (lead & 0xE0) == 0xC0 ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                         : (lead & 0xF8) == 0xF0 ? 4
                                                 : 0;
    if (length == 0 || *pos + length > text.size()) {
        ++*pos;
        return -1;
    }
    std::uint32_t value = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(text[*pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++*pos;
            return -1;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    static constexpr std::uint32_t Smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < Smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++*pos;
        return -1;
    }
    *pos += length;
    return static_cast<long>(value);
}

bool IsPlainEightThree(const std::string& name) {
    std::size_t dot = name.find('.');
    if (dot != name.rfind('.')) return false;
    std::size_t baseLength = dot == std::string::npos ? name.size() : dot;
    std::size_t extLength = dot == std::string::npos ? 0 : name.size() - dot - 1;
    if (baseLength < 1 || baseLength > 8 || extLength > 3) return false;
    if (dot != std::string::npos && extLength == 0) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return c == '.' || IsAllowedDosChar(static_cast<unsigned char>(c));
    });
}

bool IsShortDotName(const std::string& name) {
    if (name.size() < 2 || name.size() > 8 || name[0] != '.') return false;
    if (name.find_first_not_of('.') == std::string::npos) return false;
    return std::all_of(name.begin() + 1, name.end(), [](char c) {
        return c == '.' || IsAllowedDosChar(static_cast<unsigned char>(c));
    });
}

// Blanks and dots are left out, anything not allowed becomes "_", letters
// go upper case; at most `limit` characters are kept.
std::string AliasPiece(std::string_view text, std::size_t limit) {
    std::string piece;
    for (char c : text) {
        if (piece.size() == limit) break;
        if (c == ' ' || c == '.') continue;
        piece += IsAllowedDosChar(static_cast<unsigned char>(c)) ? UpperAscii(c) : '_';
    }
    return piece;
}

struct AliasParts {
    std::string base;  // up to 6 characters
    std::string ext;   // up to 3, empty when the name has none
};

AliasParts AliasPartsOf(const std::string& cp437) {
    std::size_t dot = cp437.rfind('.');
    if (dot == std::string::npos) return {AliasPiece(cp437, 6), ""};
    std::string_view text(cp437);
    return {AliasPiece(text.substr(0, dot), 6), AliasPiece(text.substr(dot + 1), 3)};
}

// BASE~N[.EXT], the base cut so that the name part stays within 8.
std::string AliasWithNumber(const AliasParts& parts, unsigned long number) {
    std::string digits = std::to_string(number);
    std::size_t room = digits.size() < 7 ? 7 - digits.size() : 0;
    std::string alias = parts.base.substr(0, std::min(room, parts.base.size()));
    alias += '~';
    alias += digits;
    if (!parts.ext.empty()) alias += "." + parts.ext;
    return alias;
}

}  // namespace

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = UpperAscii(c);
    return upper;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

std::string HostNameToCp437(std::string_view hostName, bool* lossy) {
    std::string out;
    out.reserve(hostName.size());
    bool replaced = false;
    std::size_t pos = 0;
    while (pos < hostName.size()) {
        long codePoint = DecodeUtf8(hostName, &pos);
        unsigned char byte = codePoint < 0 ? 0 : Cp437ByteOf(static_cast<std::uint32_t>(codePoint));
        if (codePoint >= 0 && codePoint < 0x20)
            byte = static_cast<unsigned char>(codePoint);  // kept: the 8.3 test refuses it
        if (byte == 0 || byte == 0x7F) {
            byte = '_';
            replaced = true;
        }
        out += static_cast<char>(byte);
    }
    if (lossy) *lossy = replaced;
    return out;
}

bool IsAllowedDosChar(unsigned char c) {
    if (c >= 128) return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) !=
           std::string_view::npos;
}

bool IsKeptDosName(const std::string& cp437) {
    return IsPlainEightThree(cp437) || IsShortDotName(cp437);
}

std::vector<std::string> DosNamesFor(const std::vector<std::string>& sortedHostNames) {
    std::vector<std::string> dosNames(sortedHostNames.size());
    std::vector<std::size_t> needAlias;
    // Real short names are claimed first, so an alias never takes the name
    // of a file that is really called that.
    std::unordered_set<std::string> taken;
    for (std::size_t i = 0; i < sortedHostNames.size(); ++i) {
        bool lossy = false;
        dosNames[i] = HostNameToCp437(sortedHostNames[i], &lossy);
        if (!lossy && IsKeptDosName(dosNames[i]))
            taken.insert(UpperAscii(dosNames[i]));
        else
            needAlias.push_back(i);
    }
    // One counter per base and extension, so that a directory of many
    // similar names is numbered in one sweep, not searched from 1 each time.
    std::unordered_map<std::string, unsigned long> nextNumber;
    for (std::size_t i : needAlias) {
        AliasParts parts = AliasPartsOf(dosNames[i]);
        unsigned long& number =
            nextNumber.try_emplace(parts.base + "/" + parts.ext, 1).first->second;
        std::string alias = AliasWithNumber(parts, number);
        while (!taken.insert(alias).second) alias = AliasWithNumber(parts, ++number);
        ++number;
        dosNames[i] = std::move(alias);
    }
    return dosNames;
}

}  // namespace dos
