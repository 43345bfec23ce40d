// The colour table: the shipped block, the colour rule by extension and kind, markers carried once.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/lister/lister_fixture.h"

using namespace testing_lister;

namespace {

TEST(ColorTable, ShippedBlockLoadsTheShippedTable) {
    FreshLister();
    struct Slot {
        int slot;
        const char* ext;
        int type;
    };
    const Slot expected[] = {
        {0, " ", 7},     {1, "EXE", 11}, {2, "COM", 10}, {3, "BAT", 12},  {4, "TXT", 15},
        {5, "DOC", 15},  {6, "SYS", 3},  {7, "INI", 14}, {8, "C", 9},     {9, "H", 1},
        {10, "F", 6},    {11, "PAS", 2}, {12, "OBJ", 5}, {13, "GIF", 13}, {14, "JPG", 13},
        {15, "PCX", 13}, {16, " ", 7},   {20, " ", 7},   {21, " ", 8},    {22, " ", 8},
        {23, "", 13},
    };
    for (const auto& s : expected) {
        SCOPED_TRACE(s.slot);
        EXPECT_STREQ(MyExt[s.slot].Ext, s.ext);
        EXPECT_EQ(MyExt[s.slot].Type, s.type);
    }
}

TEST(ColorTable, BlockBytesAreTheShippedBlock) {
    const volatile char* b = ConfigBlockBytes();
    std::string bytes;
    for (int i = 0; i < block::Length; ++i) bytes += b[i];
    std::string expected = std::string(KORVALA_EXT_MARKER KORVALA_SHIPPED_EXTS) + '\0' +
                           KORVALA_CLR_MARKER KORVALA_SHIPPED_CLRS + '\0';
    EXPECT_EQ(bytes, expected);
    // The version stamp stands right before the block, ending in its zero.
    const std::string stamp =
        "VeRsIoN=Korvala Version 1.0a\r\n"
        "Re-created for Linux terminals by the Korvala team\r\n";
    std::string before;
    for (int i = -static_cast<int>(stamp.size()) - 1; i < 0; ++i) before += b[i];
    EXPECT_EQ(before, stamp + '\0');
}

struct ColorCase {
    const char* name;
    unsigned char attrib;
    int color;
};

TEST(ColorTable, ColourRuleByExtensionAndKind) {
    FreshLister();
    const ColorCase cases[] = {
        {"REPORT.H", dos::FA_ARCH, 1},
        {"report.h", dos::FA_ARCH, 1},   // letter case does not matter
        {"REPORT.HH", dos::FA_ARCH, 7},  // the whole key must match
        {"README", dos::FA_ARCH, 7},     // no dot: the unknown colour
        {"PROG.EXE", dos::FA_ARCH, 11},
        {"X.", dos::FA_ARCH, 7},  // empty key matches no blank slot
        {"SECRET.TXT", dos::FA_HIDDEN, 8},
        {"IO.SYS", dos::FA_HIDDEN | dos::FA_SYSTEM | dos::FA_RDONLY, 8},
        {"LETTER.TXT", dos::FA_RDONLY | dos::FA_ARCH, 15},  // other bits have no effect
        {"SUB", dos::FA_DIREC, ColorDirectory},
        {"HIDDEN.EXE", dos::FA_DIREC | dos::FA_HIDDEN, ColorDirectory},
        {".", dos::FA_DIREC, ColorDirectory},
        {"..", dos::FA_DIREC, ColorDirectory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColorForEntry(c.name, c.attrib), c.color);
    }
}

TEST(ColorTable, SearchRunsThroughBlankSlotsAndLowerSlotWins) {
    FreshLister();
    // The rule reads MyExt for the texts; the block only says which slots
    // are unset, so a set slot can be simulated by a shipped one.
    std::strcpy(MyExt[15].Ext, "GIF");
    MyExt[15].Type = 4;  // GIF in slot 13 (13) comes first
    EXPECT_EQ(ColorForEntry("A.GIF", 0), 13);
    std::strcpy(MyExt[14].Ext, "ZZZ");
    MyExt[14].Type = 2;
    EXPECT_EQ(ColorForEntry("A.ZZZ", 0), 2);
}

int CountOf(const std::string& haystack, const std::string& needle) {
    int count = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

TEST(ColorTable, BuiltProgramCarriesEachMarkerExactlyOnce) {
    std::ifstream in(KOVA_BINARY, std::ios::binary);
    ASSERT_TRUE(in) << KOVA_BINARY;
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(CountOf(file, KORVALA_EXT_MARKER), 1);
    EXPECT_EQ(CountOf(file, KORVALA_CLR_MARKER), 1);
    size_t at = file.find(KORVALA_EXT_MARKER);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(file.substr(at + block::ClrMarkerOffset, block::MarkerLength), KORVALA_CLR_MARKER);
    EXPECT_EQ(file.substr(at + block::ClrOffset, block::ClrLength), KORVALA_SHIPPED_CLRS);
}

}  // namespace
