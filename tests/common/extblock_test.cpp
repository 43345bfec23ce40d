// The colour block's reader and writer: finding the markers however a file
// arrives in pieces, the layout check, decoding slots and encoding them back.
#include "common/extblock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

const std::string Ext = KORVALA_EXT_MARKER;
const std::string Clr = KORVALA_CLR_MARKER;
const std::string ShippedExts = KORVALA_SHIPPED_EXTS;
const std::string ShippedClrs = KORVALA_SHIPPED_CLRS;

std::string Block(const std::string& exts = ShippedExts, const std::string& clrs = ShippedClrs) {
    return Ext + exts + "\0"s + Clr + clrs + "\0"s;
}

// Both markers' first places in `bytes`, fed in pieces of `piece` bytes.
block::Places ScanInPieces(const std::string& bytes, size_t piece) {
    block::MarkerScan scan;
    for (size_t at = 0; at < bytes.size(); at += piece)
        block::ScanBytes(scan, bytes.data() + at, std::min(piece, bytes.size() - at));
    return scan.Found;
}

struct ScanCase {
    const char* name;
    std::string bytes;
    long ext;  // where the first extension marker starts, -1 for none
    long clr;
};

// A partial match must survive the end of a piece, and a mismatch must fall
// back to a shorter match rather than start afresh: "KoRKoRvAlAeXt=" holds
// the marker. Every piece size from one byte up is tried.
TEST(MarkerScan, FindsTheFirstOfEachMarkerHoweverTheBytesArrive) {
    const std::vector<ScanCase> cases = {
        {"plain", "xy" + Ext + "A" + Clr, 2, 14},
        {"after its own first letters", "KoR" + Ext + "kOrVa" + Clr, 3, 19},
        {"after a doubled first letter", "K" + Ext + "kk" + Clr, 1, 14},
        {"after all but the last letter", "KoRvAlAeXt" + Ext, 10, -1},
        {"behind zero bytes", "\0\0K\0"s + Ext, 4, -1},
        {"first of two", Ext + "F" + Ext + Clr + Clr, 0, 23},
        {"colour marker first", Clr + Ext, 11, 0},
        {"one inside the other's place", "kOrVaLaClKoRvAlAeXt=", 9, -1},
        {"at the very end", "abc" + Ext, 3, -1},
        {"letter case differs", "KoRvAlAeXT=kOrVaLaClr=", -1, -1},
        {"ends inside it", "abcKoRvAlAeXt", -1, -1},
        {"empty", "", -1, -1},
    };
    for (const ScanCase& c : cases) {
        for (size_t piece = 1; piece <= c.bytes.size() + 1; ++piece) {
            block::Places found = ScanInPieces(c.bytes, piece);
            EXPECT_EQ(found.Ext, c.ext) << c.name << ", pieces of " << piece;
            EXPECT_EQ(found.Clr, c.clr) << c.name << ", pieces of " << piece;
        }
    }
}

struct ShapeCase {
    const char* name;
    block::Places places;
    bool inShape;
};

TEST(InShape, OnlyTheColourMarkerRightBehindTheExtensionField) {
    const std::vector<ShapeCase> cases = {
        {"as the lister carries it", {100, 181}, true},
        {"at the start of the file", {0, 81}, true},
        {"one byte too far", {100, 182}, false},
        {"one byte too near, inside the zero", {100, 180}, false},
        {"colour marker first", {181, 100}, false},
        {"no colour marker", {100, -1}, false},
        {"no extension marker", {-1, 81}, false},
    };
    for (const ShapeCase& c : cases) EXPECT_EQ(block::InShape(c.places), c.inShape) << c.name;
}

block::Table ParseText(const std::string& block) {
    return block::ParseBlock(block.data());
}

TEST(Parse, ShippedBlockGivesTheShippedSlots) {
    const block::Table table = ParseText(Block());
    const int colours[24] = {7, 11, 10, 12, 15, 15, 3, 14, 9, 1, 6, 2,
                             5, 13, 13, 13, 7,  7,  7, 7,  7, 8, 8, 13};
    for (int i = 0; i < 24; ++i) {
        const block::Slot& slot = table[static_cast<size_t>(i)];
        EXPECT_EQ(slot.Colour, colours[i]) << "slot " << i;
        bool blank = i == 0 || (i >= 16 && i <= 22);
        EXPECT_EQ(slot.Unset, blank) << "slot " << i;
        if (i < 23) {
            EXPECT_EQ(std::string(slot.Text), ShippedExts.substr(3 * i, 3)) << "slot " << i;
        }
    }
    // Slot 23's group starts at the zero that ends the field.
    EXPECT_STREQ(table[23].Text, "");
    EXPECT_FALSE(table[23].Unset);
}

TEST(Parse, DigitsOfEitherCaseAndAnythingElseAsZero) {
    const block::Table table = ParseText(Block(ShippedExts, "aBcDeF0123456789AbCdEfG+"));
    const int colours[24] = {10, 11, 12, 13, 14, 15, 0,  1,  2,  3,  4, 5,
                             6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 0, 0};
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(table[static_cast<size_t>(i)].Colour, colours[i]) << "slot " << i;
}

// A zero byte shortens the text as read but not as stored: all three bytes
// stay, so that writing the slot back moves nothing behind it. A slot that
// is blank only up to a zero is no unset slot.
TEST(Parse, ZeroByteShortensTheTextButKeepsTheStoredBytes) {
    std::string exts = ShippedExts;
    exts.replace(3 * 5, 3, "D\0C"s);
    exts.replace(3 * 16, 3, " \0 "s);
    const block::Table table = ParseText(Block(exts));
    EXPECT_STREQ(table[5].Text, "D");
    EXPECT_EQ(table[5].Text[2], 'C');
    EXPECT_FALSE(table[16].Unset);
    EXPECT_EQ(std::string(block::Write(table).Ext, block::ExtLength), exts);
}

TEST(Write, GivesBackWhatWasReadWithLowerCaseDigits) {
    const block::Written written = block::Write(ParseText(Block()));
    EXPECT_EQ(std::string(written.Ext, block::ExtLength), ShippedExts);
    EXPECT_EQ(std::string(written.Clr, block::ClrLength), "7bacff3e91625ddd7777788d");
}

// An unset slot is written as three blanks whatever its text still holds,
// and only the low four bits of a colour become its digit.
TEST(Write, UnsetSlotIsThreeBlanksAndColourIsOneDigit) {
    block::Table table = ParseText(Block());
    table[1].Unset = true;
    table[2].Colour = 15;
    table[3].Colour = 16 + 4;
    const block::Written written = block::Write(table);
    EXPECT_EQ(std::string(written.Ext, 9), "      COM");
    EXPECT_EQ(std::string(written.Clr, 4), "7bf4");
}

}  // namespace
