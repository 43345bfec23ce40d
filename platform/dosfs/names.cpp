// DOS names for host names: UTF-8 to code page 437 and the 8.3 test. The
// numbered aliases for the other names are made in aliases.cpp.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "common/cp437.h"
#include "common/utf8.h"
#include "platform/dosfs/dosfs.h"
#include "platform/dosfs/internal.h"

namespace dos {

namespace {

// CP437 byte of a Unicode character, 0 when the code page lacks it. Built
// once from the console's glyph table, so names and the screen agree on the
// code page. Its upper half's characters all lie below U+25A1, so one table
// indexed by the code point answers without searching; the pictures of the
// control bytes are never looked up, since a control byte in a DOS name
// could reach the terminal as a control.
constexpr std::uint32_t ReverseTableSize = 0x25A1;

unsigned char Cp437ByteOf(std::uint32_t codePoint) {
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<unsigned char>(codePoint);
    static const std::array<unsigned char, ReverseTableSize> reverse = [] {
        std::array<unsigned char, ReverseTableSize> table{};
        for (int byte = 128; byte < 256; ++byte) {
            std::string_view glyph = cp437::Glyph(static_cast<unsigned char>(byte));
            std::size_t pos = 0;
            long point = utf8::Decode(glyph, &pos);
            if (point > 0 && static_cast<std::uint32_t>(point) < ReverseTableSize)
                table[static_cast<std::size_t>(point)] = static_cast<unsigned char>(byte);
        }
        return table;
    }();
    return codePoint < ReverseTableSize ? reverse[codePoint] : 0;
}

// The CP437 byte for one character, '_' (and *replaced set) for what the
// code page cannot show. Control characters are kept: the 8.3 test refuses
// them, and the alias turns them into "_".
char Cp437CharOf(long codePoint, bool* replaced) {
    unsigned char byte = codePoint < 0 ? 0 : Cp437ByteOf(static_cast<std::uint32_t>(codePoint));
    if (codePoint >= 0 && codePoint < 0x20) byte = static_cast<unsigned char>(codePoint);
    if (byte == 0 || byte == 0x7F) {
        byte = '_';
        *replaced = true;
    }
    return static_cast<char>(byte);
}

constexpr std::array<bool, 256> AllowedDosChars = [] {
    std::array<bool, 256> allowed{};
    for (std::size_t c = 128; c < 256; ++c) allowed[c] = true;
    for (char c = 'A'; c <= 'Z'; ++c) allowed[static_cast<unsigned char>(c)] = true;
    for (char c = 'a'; c <= 'z'; ++c) allowed[static_cast<unsigned char>(c)] = true;
    for (char c = '0'; c <= '9'; ++c) allowed[static_cast<unsigned char>(c)] = true;
    for (char c : std::string_view("!#$%&'()-@^_`{}~"))
        allowed[static_cast<unsigned char>(c)] = true;
    return allowed;
}();

bool IsNameChar(char c) {
    return c == '.' || AllowedDosChars[static_cast<unsigned char>(c)];
}

bool IsPlainEightThree(std::string_view name) {
    std::size_t dot = name.find('.');
    if (dot != name.rfind('.')) return false;
    std::size_t baseLength = dot == std::string_view::npos ? name.size() : dot;
    std::size_t extLength = dot == std::string_view::npos ? 0 : name.size() - dot - 1;
    if (baseLength < 1 || baseLength > 8 || extLength > 3) return false;
    if (dot != std::string_view::npos && extLength == 0) return false;
    return std::all_of(name.begin(), name.end(), IsNameChar);
}

// Dots alone ("...") stay too: the lister splits such a name as all name,
// so it shows and is typed back as it is.
bool IsShortDotName(std::string_view name) {
    if (name.size() < 2 || name.size() > 8 || name[0] != '.') return false;
    return std::all_of(name.begin() + 1, name.end(), IsNameChar);
}

// Code page 437's lower-case letters whose capitals it also holds, as
// Unicode pairs; its other letters (â, ß, µ...) have none there and stay.
constexpr std::uint32_t Cp437CasePairs[][2] = {
    {0xE7, 0xC7},    // ç Ç
    {0xFC, 0xDC},    // ü Ü
    {0xE9, 0xC9},    // é É
    {0xE4, 0xC4},    // ä Ä
    {0xE5, 0xC5},    // å Å
    {0xE6, 0xC6},    // æ Æ
    {0xF6, 0xD6},    // ö Ö
    {0xF1, 0xD1},    // ñ Ñ
    {0x3C3, 0x3A3},  // σ Σ
    {0x3C6, 0x3A6},  // φ Φ
};

}  // namespace

char UpperDos(char c) {
    static const std::array<unsigned char, 256> upper = [] {
        std::array<unsigned char, 256> table{};
        for (std::size_t byte = 0; byte < 256; ++byte)
            table[byte] = static_cast<unsigned char>(UpperAscii(static_cast<char>(byte)));
        for (const auto& pair : Cp437CasePairs) table[Cp437ByteOf(pair[0])] = Cp437ByteOf(pair[1]);
        return table;
    }();
    return static_cast<char>(upper[static_cast<unsigned char>(c)]);
}

bool SameDosName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperDos(a[i]) != UpperDos(b[i])) return false;
    return true;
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

void HostNameToCp437(std::string_view hostName, std::string* out, bool* lossy) {
    out->clear();
    bool replaced = false;
    std::size_t pos = 0;
    while (pos < hostName.size()) {
        auto byte = static_cast<unsigned char>(hostName[pos]);
        // Plain ASCII, nearly every name, needs no decoding.
        if (byte >= 0x20 && byte < 0x7F) {
            *out += static_cast<char>(byte);
            ++pos;
            continue;
        }
        *out += Cp437CharOf(utf8::Decode(hostName, &pos), &replaced);
    }
    if (lossy) *lossy = replaced;
}

std::string HostNameToCp437(std::string_view hostName, bool* lossy) {
    std::string out;
    out.reserve(hostName.size());
    HostNameToCp437(hostName, &out, lossy);
    return out;
}

std::string TypedPathToCp437(const char* typed) {
    return HostNameToCp437(typed, nullptr);
}

std::string Cp437ToUtf8(std::string_view cp437) {
    std::string utf8;
    for (char c : cp437) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F)
            utf8 += c;
        else
            utf8 += cp437::Glyph(byte);
    }
    return utf8;
}

// C1 controls count too: an 8-bit terminal reads them as controls even
// inside UTF-8.
std::string ShownHostPath(std::string_view hostPath) {
    std::string shown;
    std::size_t pos = 0;
    while (pos < hostPath.size()) {
        std::size_t start = pos;
        long point = utf8::Decode(hostPath, &pos);
        if (point < 0 || point < 0x20 || point == 0x7F)
            shown += cp437::Glyph(static_cast<unsigned char>(hostPath[start]));
        else if (point >= 0x80 && point < 0xA0)
            shown += '_';
        else
            shown.append(hostPath.substr(start, pos - start));
    }
    return shown;
}

bool HasBytesBeyondAscii(std::string_view hostName) {
    return std::any_of(hostName.begin(), hostName.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x7F; });
}

bool IsAllowedDosChar(unsigned char c) {
    return AllowedDosChars[c];
}

bool IsKeptDosName(std::string_view cp437) {
    return IsPlainEightThree(cp437) || IsShortDotName(cp437);
}

}  // namespace dos
