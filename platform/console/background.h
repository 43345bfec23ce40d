// Whether the terminal's background is light: from its answer to OSC 11,
// else from COLORFGBG. On a light one the console gives every colour
// explicitly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace term {

// Takes every OSC 11 answer out of `bytes` (read from the terminal before
// the cursor answer; never keys) and says whether the last one was a light
// colour; nothing when there was none or it could not be read.
std::optional<bool> TakeBackgroundAnswer(std::string* bytes);
// The same for any OSC colour answer (`code` 11 the background, 12 the
// cursor); the last one's colour text, as the terminal wrote it, goes to
// *colour, so that it can be given back.
std::optional<bool> TakeColourAnswer(std::string* bytes, std::string_view code,
                                     std::string* colour = nullptr);
// `bytes` hold a whole OSC `code` answer.
bool HasColourAnswer(const std::string& bytes, std::string_view code);

// COLORFGBG ("fg;bg", or "fg;default;bg"): the background a light one
// (7, or 9..15); nothing when unset or unreadable.
std::optional<bool> LightFromColorFgBg(const char* value);

}  // namespace term
