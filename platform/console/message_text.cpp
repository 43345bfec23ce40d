// Host messages made harmless for the terminal that shows standard error.
#include "platform/console/message_text.h"

#include <cstddef>

#include "common/cp437.h"
#include "common/utf8.h"

namespace console {

namespace {

bool IsControl(long code) {
    return code < 0x20 || code == 0x7F;
}

// One character in a UTF-8 locale: C0 controls and DEL as their PC glyphs,
// the C1 controls, which CP437 lacks, as the listing shows what it lacks.
void AppendUtf8Shown(long code, std::string_view character, std::string* out) {
    if (code < 0 || (code >= 0x80 && code <= 0x9F))
        out->push_back('_');
    else if (IsControl(code))
        out->append(cp437::Glyph(static_cast<unsigned char>(code)));
    else
        out->append(character);
}

}  // namespace

std::string ShownOnStderr(std::string_view text, bool utf8Locale) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t start = at;
        long code = utf8::Decode(text, &at);
        if (utf8Locale)
            AppendUtf8Shown(code, text.substr(start, at - start), &shown);
        else
            shown.push_back(code >= 0x20 && code < 0x7F ? static_cast<char>(code) : '?');
    }
    return shown;
}

}  // namespace console
