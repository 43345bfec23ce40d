// Reading the terminal's background colour: the OSC 11 answer's rgb:
// fields, their relative luminance, and the COLORFGBG fallback.
#include "platform/console/background.h"

#include <cstdlib>
#include <string_view>

#include "common/ascii.h"
#include "common/decimal.h"

namespace term {

namespace {

// OSC: what a colour answer begins with, before its number.
constexpr const char* AnswerIntroducer = "\x1b]";

// One of rgb:'s fields, 1..4 hex digits, as 0..1.
std::optional<double> Channel(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    unsigned value = 0;
    for (char c : digits) {
        int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    unsigned largest = (1u << (4 * digits.size())) - 1;
    return static_cast<double>(value) / largest;
}

// x to the power 2.4 for x in 0..1, as x squared times the fifth root of x
// squared, the root found by Newton's method: the one power the program
// needs costs no maths library, whose pages every run would load.
double ToThePower2_4(double x) {
    double square = x * x;
    if (square <= 0) return 0;
    double root = 1;  // from above, the steps fall steadily onto the root
    for (int step = 0; step < 40; ++step) {
        double fourth = root * root * root * root;
        root = (4 * root + square / fourth) / 5;
    }
    return square * root;
}

// sRGB to linear light, for the relative luminance.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : ToThePower2_4((channel + 0.055) / 1.055);
}

std::optional<bool> LightFromRgb(std::string_view text) {
    if (text.substr(0, 4) != "rgb:") return std::nullopt;
    text.remove_prefix(4);
    double rgb[3];
    for (int i = 0; i < 3; ++i) {
        size_t slash = i < 2 ? text.find('/') : text.size();
        if (slash == std::string_view::npos) return std::nullopt;
        std::optional<double> channel = Channel(text.substr(0, slash));
        if (!channel) return std::nullopt;
        rgb[i] = *channel;
        text.remove_prefix(i < 2 ? slash + 1 : slash);
    }
    double luminance = 0.2126 * Linear(rgb[0]) + 0.7152 * Linear(rgb[1]) + 0.0722 * Linear(rgb[2]);
    return luminance > 0.5;
}

}  // namespace

std::optional<bool> TakeColourAnswer(std::string* bytes, std::string_view code,
                                     std::string* colour) {
    const std::string start = AnswerIntroducer + std::string(code) + ";";
    std::optional<bool> light;
    for (size_t at = bytes->find(start); at != std::string::npos; at = bytes->find(start, at)) {
        size_t body = at + start.size();
        size_t bell = bytes->find('\a', body);
        size_t st = bytes->find("\x1b\\", body);
        size_t end = std::min(bell, st);
        if (end == std::string::npos) break;  // cut off: left as it came
        std::string_view text = std::string_view(*bytes).substr(body, end - body);
        light = LightFromRgb(text);
        if (colour != nullptr) colour->assign(text);
        bytes->erase(at, end + (end == bell ? 1 : 2) - at);
    }
    return light;
}

std::optional<bool> TakeBackgroundAnswer(std::string* bytes) {
    return TakeColourAnswer(bytes, "11");
}

bool HasColourAnswer(const std::string& bytes, std::string_view code) {
    std::string copy = bytes;
    size_t before = copy.size();
    (void)TakeColourAnswer(&copy, code);
    return copy.size() < before;
}

std::optional<bool> LightFromColorFgBg(const char* value) {
    if (value == nullptr) return std::nullopt;
    std::string_view text = value;
    size_t semicolon = text.rfind(';');
    if (semicolon == std::string_view::npos) return std::nullopt;
    std::string_view last = text.substr(semicolon + 1);
    if (last.empty() || last.size() > 2) return std::nullopt;
    constexpr long LastColour = 15;
    DecimalPrefix colour = ReadDecimalPrefix(last, LastColour);
    if (colour.digits != last.size() || colour.value > LastColour) return std::nullopt;
    return colour.value == 7 || colour.value >= 9;
}

}  // namespace term
