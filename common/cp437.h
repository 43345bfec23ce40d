// Code page 437, the PC character set, as the UTF-8 a terminal shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cp437 {

// The glyph of a byte as UTF-8. Every byte has one: 0..31 and 127 are the
// PC's picture characters, never controls.
const char* Glyph(unsigned char byte);

// The byte from 128 up whose glyph is `codePoint`, 0 when none is. The
// pictures of the low bytes are never looked up: a typed or named one
// would reach the program as a control.
unsigned char UpperByteOf(std::uint32_t codePoint);

// UTF-8 text (a host name, a typed path) as code page 437 bytes in *out: a
// character the code page has is its byte; any other, and each byte that is
// not UTF-8, "_" (and *lossy set, where given). Control characters stay
// bytes, for the 8.3 test to refuse; whoever shows them shows their glyphs.
void FromUtf8(std::string_view text, std::string* out, bool* lossy);

// The glyph as ASCII, for a terminal whose character set is not UTF-8 (an
// 8-bit terminal reads bytes 0x80..0x9F inside UTF-8 as controls): single
// and double lines as "-", "=" and "|", other box parts "+", blocks "#",
// every other picture "?", the blanks a blank.
const char* AsciiGlyph(unsigned char byte);

// The controls a terminal acts on when text carries them: "\r", "\n", "\b",
// "\a" and "\t".
bool IsActingControl(unsigned char byte);

}  // namespace cp437
