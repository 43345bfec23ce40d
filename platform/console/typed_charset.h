// Keys typed on a terminal in a locale whose character set is not UTF-8
// come in that character set; the key decoder reads UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace typed {

// `bytes` from the character set `charset` (an iconv name, as
// nl_langinfo(CODESET) gives it) as UTF-8. ASCII, escape sequences
// included, stays as it is; a byte that is no character of the set is
// dropped, and so is a character cut off at the end of `bytes`.
std::string ToUtf8(std::string_view bytes, const char* charset);

}  // namespace typed
