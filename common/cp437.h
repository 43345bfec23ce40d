// Code page 437, the PC character set, as the UTF-8 a terminal shows.
#pragma once

namespace cp437 {

// The glyph of a byte as UTF-8. Every byte has one: 0..31 and 127 are the
// PC's picture characters, never controls.
const char* Glyph(unsigned char byte);

// The controls a terminal acts on when text carries them: "\r", "\n", "\b",
// "\a" and "\t".
bool IsActingControl(unsigned char byte);

}  // namespace cp437
