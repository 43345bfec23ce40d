// The full 256-entry table: no byte from data (a file name, a colour table)
// may reach the terminal as a control, so the low bytes are pictures too.
#include "common/cp437.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "common/utf8.h"

namespace cp437 {

namespace {

// Byte 0 shows as a blank, as on the PC screen; 255 is the PC's
// non-breaking blank.
// clang-format off
const char* const Glyphs[256] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00a0",
};
// clang-format on

}  // namespace

const char* Glyph(unsigned char byte) {
    return Glyphs[byte];
}

namespace {

bool IsBlock(unsigned char byte) {
    return (byte >= 176 && byte <= 178) || (byte >= 219 && byte <= 223) || byte == 254;
}

}  // namespace

const char* AsciiGlyph(unsigned char byte) {
    if (byte >= 32 && byte < 127) return Glyphs[byte];
    if (byte == 0 || byte == 255) return " ";
    if (byte == 196) return "-";
    if (byte == 205) return "=";
    if (byte == 179 || byte == 186) return "|";
    if (byte >= 179 && byte <= 218) return "+";
    if (IsBlock(byte)) return "#";
    return "?";
}

bool IsActingControl(unsigned char byte) {
    return byte == '\r' || byte == '\n' || byte == '\b' || byte == '\a' || byte == '\t';
}

// The upper half's characters all lie below U+25A1, so one table indexed
// by the code point answers without searching. Built once, from the glyphs
// themselves, so the screen and the lookup agree on the code page.
constexpr std::uint32_t ReverseTableSize = 0x25A1;

unsigned char UpperByteOf(std::uint32_t codePoint) {
    static const std::array<unsigned char, ReverseTableSize> reverse = [] {
        std::array<unsigned char, ReverseTableSize> table{};
        for (int byte = 128; byte < 256; ++byte) {
            std::string_view glyph = Glyph(static_cast<unsigned char>(byte));
            std::size_t pos = 0;
            long point = utf8::Decode(glyph, &pos);
            if (point > 0 && static_cast<std::uint32_t>(point) < ReverseTableSize)
                table[static_cast<std::size_t>(point)] = static_cast<unsigned char>(byte);
        }
        return table;
    }();
    return codePoint < ReverseTableSize ? reverse[codePoint] : 0;
}

namespace {

// The byte for one character, '_' (and *replaced set) for what the code
// page cannot show.
char ByteOfCharacter(long codePoint, bool* replaced) {
    unsigned char byte = 0;
    if (codePoint >= 0 && codePoint < 0x7F)
        byte = static_cast<unsigned char>(codePoint);
    else if (codePoint > 0x7F)
        byte = UpperByteOf(static_cast<std::uint32_t>(codePoint));
    if (byte == 0 || byte == 0x7F) {
        byte = '_';
        *replaced = true;
    }
    return static_cast<char>(byte);
}

}  // namespace

void FromUtf8(std::string_view text, std::string* out, bool* lossy) {
    out->clear();
    bool replaced = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto byte = static_cast<unsigned char>(text[pos]);
        // Plain ASCII, nearly every name, needs no decoding.
        if (byte >= 0x20 && byte < 0x7F) {
            *out += static_cast<char>(byte);
            ++pos;
            continue;
        }
        *out += ByteOfCharacter(utf8::Decode(text, &pos), &replaced);
    }
    if (lossy) *lossy = replaced;
}

}  // namespace cp437
