// ASCII letter case and hexadecimal digits, as both programs and the platform
// read them: only a..z fold, since code page 437 letters above 127 keep their
// own order and capitals.
#pragma once

constexpr bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// 0..15 for 0-9, a-f and A-F; -1 for anything else, so each caller decides
// what a stray character means.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
