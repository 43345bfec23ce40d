// What a host message may carry to standard error: the names and paths in
// it come from the file system, and a terminal must never act on them.
#pragma once

#include <string>
#include <string_view>

namespace console {

// `text` as standard error shows it. Under a UTF-8 locale each control
// byte (below 32, and 127) is its PC glyph, as the listing shows it, and
// each C1 control or byte that is not valid UTF-8 is "_"; other characters
// stay. Under any other locale the result is ASCII: every control, every
// character above 127 and every invalid byte is "?", since an 8-bit
// terminal reads bytes 0x80..0x9F as controls.
std::string ShownOnStderr(std::string_view text, bool utf8Locale);

}  // namespace console
