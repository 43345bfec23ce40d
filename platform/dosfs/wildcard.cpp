// DOS wildcards: a name or pattern laid into the 11-character template of
// 8 name and 3 extension places, and the match of two templates.
#include "platform/dosfs/wildcard.h"

#include <algorithm>
#include <string_view>

#include "platform/dosfs/names.h"

namespace dos {

namespace {

// One part of the 11-character template: "*" fills the rest with "?",
// what does not fit is dropped, blanks pad.
void FillTemplatePart(std::string_view part, char* out, std::size_t width) {
    std::size_t filled = 0;
    for (char c : part) {
        if (filled == width) break;
        if (c == '*') {
            std::fill(out + filled, out + width, '?');
            return;
        }
        out[filled++] = UpperDos(c);
    }
    std::fill(out + filled, out + width, ' ');
}

}  // namespace

Template TemplateOf(std::string_view name) {
    Template filled;
    std::size_t dot = name.find('.');
    bool noExtension = dot == 0 || dot == std::string_view::npos;
    FillTemplatePart(noExtension ? name : name.substr(0, dot), filled.data(), 8);
    FillTemplatePart(noExtension ? std::string_view() : name.substr(dot + 1), filled.data() + 8, 3);
    return filled;
}

bool TemplateMatches(const Template& pattern, const Template& name) {
    for (std::size_t i = 0; i < TemplateSize; ++i)
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    return true;
}

bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace dos
