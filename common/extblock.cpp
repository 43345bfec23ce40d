// The colour block's one reader and writer: decoding the slots and encoding
// them again. Finding the markers in a file is in extblock_scan.cpp.
#include "common/extblock.h"

#include <cstring>

#include "common/ascii.h"

namespace block {

namespace {

// A byte that is no hexadecimal digit reads as colour 0, so 'B' gives 11 and 'z' gives 0.
std::int16_t ColourOfDigit(char c) {
    int value = HexDigitValue(c);
    return static_cast<std::int16_t>(value < 0 ? 0 : value);
}

// Only the low four bits count, so every colour writes as one digit: 17 writes '1'.
char LowerHexDigit(std::int16_t colour) {
    return "0123456789abcdef"[colour & 15];
}

}  // namespace

bool IsUnsetText(const char* text) {
    return text[0] == ' ' && text[1] == ' ' && text[2] == ' ';
}

Table Parse(const Fields& fields) {
    Table table{};
    for (int i = 0; i < Slots; ++i) {
        Slot& slot = table[static_cast<std::size_t>(i)];
        // Slot i takes bytes 3i to 3i+2; slot 23 gets bytes 69 to 71, which begin with the field's
        // zero.
        std::memcpy(slot.Text, fields.Ext + 3 * i, 3);
        slot.Text[3] = '\0';
        slot.Colour = ColourOfDigit(fields.Clr[i]);
        slot.Unset = IsUnsetText(slot.Text);
    }
    return table;
}

Table ParseBlock(const char* bytes) {
    Fields fields;
    std::memcpy(fields.Ext, bytes + ExtOffset, sizeof fields.Ext);
    std::memcpy(fields.Clr, bytes + ClrOffset, sizeof fields.Clr);
    return Parse(fields);
}

Written Write(const Table& table) {
    Written out;
    // Slot 23 is left out, since only 69 characters (slots 0..22) lie behind the marker.
    for (int i = 0; i < SlotDirectory; ++i) {
        const Slot& slot = table[static_cast<std::size_t>(i)];
        std::memcpy(out.Ext + 3 * i, slot.Unset ? "   " : slot.Text, 3);
    }
    // Every one of the 24 slots has a colour digit, the directory slot included.
    for (int i = 0; i < Slots; ++i)
        out.Clr[i] = LowerHexDigit(table[static_cast<std::size_t>(i)].Colour);
    return out;
}

}  // namespace block
