// DOS names for host names: UTF-8 to code page 437 and the 8.3 test. The
// numbered aliases for the other names are made in aliases.cpp.
#include "platform/dosfs/names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "common/cp437.h"
#include "common/utf8.h"
#include "platform/dosfs/dosfs.h"

namespace dos {

namespace {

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
        for (const auto& pair : Cp437CasePairs)
            table[cp437::UpperByteOf(pair[0])] = cp437::UpperByteOf(pair[1]);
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
    cp437::FromUtf8(hostName, out, lossy);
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
