// Code page 437, the PC character set, as the UTF-8 a terminal shows.
#pragma once

#include <string>

namespace cp437 {

// The glyph of a byte as UTF-8. Every byte has one: 0..31 and 127 are the
// PC's picture characters, never controls.
const char* Glyph(unsigned char byte);

// Text bytes as UTF-8 glyphs, except the controls "\r", "\n", "\b", "\a" and
// "\t", which stay as they are.
std::string ToUtf8KeepingControls(const std::string& bytes);

bool IsActingControl(unsigned char byte);

}  // namespace cp437
