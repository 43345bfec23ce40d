// Code page 437, the PC character set, as the UTF-8 a terminal shows.
#pragma once

#include <cstdint>

namespace cp437 {

// The glyph of a byte as UTF-8. Every byte has one: 0..31 and 127 are the
// PC's picture characters, never controls.
const char* Glyph(unsigned char byte);

// The byte from 128 up whose glyph is `codePoint`, 0 when none is. The
// pictures of the low bytes are never looked up: a typed or named one
// would reach the program as a control.
unsigned char UpperByteOf(std::uint32_t codePoint);

// The glyph as ASCII, for a terminal whose character set is not UTF-8 (an
// 8-bit terminal reads bytes 0x80..0x9F inside UTF-8 as controls): single
// and double lines as "-", "=" and "|", other box parts "+", blocks "#",
// every other picture "?", the blanks a blank.
const char* AsciiGlyph(unsigned char byte);

// The controls a terminal acts on when text carries them: "\r", "\n", "\b",
// "\a" and "\t".
bool IsActingControl(unsigned char byte);

}  // namespace cp437
