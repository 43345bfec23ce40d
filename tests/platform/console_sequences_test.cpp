// The terminal sequences that draw the model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp437.h"
#include "platform/console/vt_sequences.h"

namespace {

TEST(ConsoleSequences, AttributesBecomeAnsiColoursWithNormalAsTheDefault) {
    struct Case {
        unsigned char attribute;
        std::string sgr;
    };
    const std::vector<Case> cases = {
        {0x07, "\x1b[0m"},          // normal: the terminal's own colours
        {0x87, "\x1b[0;5m"},        // normal, blinking
        {0x01, "\x1b[0;34m"},       // DOS blue is ANSI 34, not 31
        {0x04, "\x1b[0;31m"},       // DOS red is ANSI 31
        {0x06, "\x1b[0;33m"},       // brown
        {0x0E, "\x1b[0;93m"},       // yellow: bright brown
        {0x08, "\x1b[0;90m"},       // dark grey
        {0x1E, "\x1b[0;93;44m"},    // yellow on blue
        {0x17, "\x1b[0;37;44m"},    // light grey on a colour is not the default
        {0x70, "\x1b[0;30;47m"},    // black on light grey
        {0xCF, "\x1b[0;97;41;5m"},  // white on red, blinking
        // White on black is the terminal's own foreground in bold, so that
        // it reads on a light theme as well as on a dark one.
        {0x0F, "\x1b[0;1m"},
        {0x8F, "\x1b[0;1;5m"},    // and blinking
        {0x1F, "\x1b[0;97;44m"},  // white on a colour stays white
        {0x7F, "\x1b[0;97;47m"},
        {0x0B, "\x1b[0;96m"},  // other bright colours on black as before
    };
    for (const Case& c : cases)
        EXPECT_EQ(vt::SgrFor(c.attribute), c.sgr) << std::hex << int(c.attribute);
}

TEST(ConsoleSequences, CursorAndScrollRegionPutRowBeforeColumn) {
    EXPECT_EQ(vt::CursorTo(80, 25), "\x1b[25;80H");
    EXPECT_EQ(vt::ScrollRegion(2, 24), "\x1b[2;24r");
}

TEST(ConsoleSequences, ResetShowsTheCursorDefaultsColoursAndNeverClears) {
    std::string reset = vt::Reset;
    EXPECT_NE(reset.find(vt::ShowCursor), std::string::npos);
    EXPECT_NE(reset.find(vt::DefaultAttributes), std::string::npos);
    EXPECT_NE(reset.find(vt::ResetScrollRegion), std::string::npos);
    EXPECT_EQ(reset.find("\x1b[2J"), std::string::npos);  // erase the screen
    EXPECT_EQ(reset.find("\x1b[?1049"), std::string::npos);
}

TEST(ConsoleSequences, EveryByteHasAPrintableGlyph) {
    for (int byte = 0; byte < 256; ++byte) {
        std::string glyph = cp437::Glyph(static_cast<unsigned char>(byte));
        ASSERT_FALSE(glyph.empty()) << byte;
        for (unsigned char c : glyph) ASSERT_TRUE(c >= 32 && c != 127) << "byte " << byte;
    }
    EXPECT_STREQ(cp437::Glyph(196), "─");
    EXPECT_STREQ(cp437::Glyph(179), "│");
    EXPECT_STREQ(cp437::Glyph(0x82), "é");
}

}  // namespace
