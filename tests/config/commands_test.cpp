// Menu choices 1 and 2: every answer they accept, refuse or ask again about.
#include "config/commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/ascii.h"
#include "config/globals.h"
#include "config/scan.h"
#include "platform/console/screen.h"
#include "tests/config/tool_test_util.h"
#include "tests/support/test_host.h"

using namespace tooltest;

namespace {

// MyExt as loading the shipped block leaves it.
void LoadShippedTable() {
    // Starts from what ResetToolGlobals leaves, so nothing an earlier case set, CHANGE included,
    // carries into the next case.
    ResetToolGlobals();
    for (int i = 0; i < 24; ++i) {
        // Slots 0 to 22 each take three bytes of the extension field. Slot 23 has none in the
        // shipped block, so its text stays the empty string the reset left. No terminator is
        // copied: each text ends where the reset table already had one.
        if (i < 23) std::memcpy(MyExt[i].Ext, ShippedExts.data() + 3 * i, 3);
        // The colour is the value of the slot's digit: slot 1's digit gives 11 and slot 23's gives
        // 13, as the shipped table holds them.
        MyExt[i].Type =
            static_cast<std::int16_t>(HexDigitValue(ShippedClrs[static_cast<size_t>(i)]));
    }
}

// One scripted run of a command and the state it must leave behind: the checked slot's text and
// colour, the change flag, the last line on row 23 and the seconds spent waiting.
struct CommandCase {
    const char* name;
    std::string keys;
    int slot;           // the slot to check afterwards
    const char* ext;    // its expected Ext
    int type;           // its expected Type
    int change;         // expected CHANGE
    // From column 8 on, this is the last prompt with the typed answer echoed behind it, or the
    // refusal message that replaced it.
    std::string row23;  // expected row 23 from column 8
    int slept;          // expected seconds waited
};

// Every case gets a fresh host and the shipped table, then feeds its keys to the command. An
// ExitStatusOf of -1 means the command returned to its caller rather than ending the program.
void RunCases(void (*command)(), const std::vector<CommandCase>& cases) {
    for (const CommandCase& c : cases) {
        testhost::StartForTest(25, true);
        LoadShippedTable();
        testhost::ScriptKeys(c.keys);
        EXPECT_EQ(ExitStatusOf(command), -1) << c.name << ": did not return to the menu";
        EXPECT_STREQ(MyExt[c.slot].Ext, c.ext) << c.name;
        EXPECT_EQ(MyExt[c.slot].Type, c.type) << c.name;
        EXPECT_EQ(CHANGE, c.change) << c.name;
        EXPECT_EQ(RowFrom(23, 8), c.row23) << c.name;
        // Whatever stands on row 23, prompt or message, is drawn in colour 15.
        EXPECT_EQ(ColorOfText(8, 23, c.row23), 15) << c.name;
        // Only a refusal that shows a message waits, four seconds each; a refused number simply
        // returns.
        EXPECT_EQ(testhost::SleptSeconds(), c.slept) << c.name;
    }
}

// Colours 1 to 15 are taken. Slot 24 is refused, and slot 23 is checked to show it kept 13.
// Choosing the colour a slot already has leaves CHANGE at 0. 65541 is 65536 plus 5, so a number
// cut to 16 bits would pass as colour 5; the case expects a refusal. Unset slot 16 refuses a
// colour with a wait, while slots 21 to 23 take one even though they hold no text.
TEST(ChangeColor, AcceptsOnlyValidSlotsAndColours) {
    RunCases(
        ChangeColor,
        {
            {"new colour", "5\r9\r", 5, "DOC", 9, 1, "Enter New color for 5 :9", 0},
            {"blanks around the numbers", "  5\r 7 \r", 5, "DOC", 7, 1, "Enter New color for 5 : 7",
             0},
            {"same colour changes nothing", "5\r15\r", 5, "DOC", 15, 0, "Enter New color for 5 :15",
             0},
            {"colour 0 refused", "5\r0\r", 5, "DOC", 15, 0, "Enter New color for 5 :0", 0},
            {"colour 16 refused", "5\r16\r", 5, "DOC", 15, 0, "Enter New color for 5 :16", 0},
            {"no colour refused", "5\rred\r", 5, "DOC", 15, 0, "Enter New color for 5 :red", 0},
            {"huge colour refused", "5\r65541\r", 5, "DOC", 15, 0, "Enter New color for 5 :65541",
             0},
            {"slot 0 refused", "0\r", 0, "   ", 7, 0, "Change Which Extension? : 0", 0},
            {"no slot refused", "abc\r", 0, "   ", 7, 0, "Change Which Extension? : abc", 0},
            {"slot 24 refused", "24\r", 23, "", 13, 0, "Change Which Extension? : 24", 0},
            {"negative slot refused", "-1\r", 0, "   ", 7, 0, "Change Which Extension? : -1", 0},
            {"huge slot refused", "99999999999\r", 0, "   ", 7, 0,
             "Change Which Extension? : 99999999999", 0},
            {"unset user slot refused with wait", "16\r", 16, "   ", 7, 0,
             "Extension for 16 is not set", 4},
            {"hidden slot has no text but takes a colour", "21\r1\r", 21, "   ", 1, 1,
             "Enter New color for 21 :1", 0},
            {"system slot takes a colour", "22\r12\r", 22, "   ", 12, 1,
             "Enter New color for 22 :12", 0},
            {"directory slot takes a colour", "23\r3\r", 23, "", 3, 1, "Enter New color for 23 :3",
             0},
        });
}

// Slots 0, 21, 23 and -16 are refused. The text after the first dot is kept, later dots included,
// upper-cased and padded with blanks to three. Four letters is refused with a wait. An empty text,
// or one that ends in a dot, asks before removing: y and Yes remove, while n, an empty answer or a
// blank before y keep the slot. Removal leaves three blanks and colour 7. Unlike a colour, storing
// the same extension again still sets CHANGE.
TEST(ChangeExtension, StoresCutsPadsUpperCasesOrRemoves) {
    RunCases(
        ChangeExtension,
        {
            {"two letters padded and upper-cased", "16\rab\r", 16, "AB ", 7, 1,
             "Enter New Extension for 16 :ab", 0},
            {"leading dot dropped", "16\r.c\r", 16, "C  ", 7, 1, "Enter New Extension for 16 :.c",
             0},
            {"file name cut at first dot", "16\rreport.txt\r", 16, "TXT", 7, 1,
             "Enter New Extension for 16 :report.txt", 0},
            {"later dots kept", "16\ra.b.c\r", 16, "B.C", 7, 1, "Enter New Extension for 16 :a.b.c",
             0},
            {"blanks and signs kept as typed", "16\r a+\r", 16, " A+", 7, 1,
             "Enter New Extension for 16 : a+", 0},
            {"same extension still marks a change", "1\rexe\r", 1, "EXE", 11, 1,
             "Enter New Extension for 1 :exe", 0},
            {"extension of another slot accepted", "4\rexe\r", 4, "EXE", 15, 1,
             "Enter New Extension for 4 :exe", 0},
            {"four letters refused with wait", "16\rabcd\r", 16, "   ", 7, 0,
             "Invalid Extension Type", 4},
            {"four letters after the dot refused", "5\rx.abcd\r", 5, "DOC", 15, 0,
             "Invalid Extension Type", 4},
            {"empty text removes on y", "1\r\ry\r", 1, "   ", 7, 1,
             "Remove Extension Type? (Y/N) :y", 0},
            {"empty text removes on Yes", "1\r\rYes\r", 1, "   ", 7, 1,
             "Remove Extension Type? (Y/N) :Yes", 0},
            {"trailing dot asks to remove", "1\rname.\ry\r", 1, "   ", 7, 1,
             "Remove Extension Type? (Y/N) :y", 0},
            {"removal refused on n", "1\r\rn\r", 1, "EXE", 11, 0, "Remove Extension Type? (Y/N) :n",
             0},
            {"removal refused on empty answer", "1\r\r\r", 1, "EXE", 11, 0,
             "Remove Extension Type? (Y/N) :", 0},
            {"removal refused on blank then y", "1\r\r y\r", 1, "EXE", 11, 0,
             "Remove Extension Type? (Y/N) : y", 0},
            {"empty text on unset slot asks nothing", "16\r\r", 16, "   ", 7, 0,
             "Enter New Extension for 16 :", 0},
            {"slot 0 refused", "0\r", 0, "   ", 7, 0, "Change Which Extension? : 0", 0},
            {"slot 21 refused", "21\r", 21, "   ", 8, 0, "Change Which Extension? : 21", 0},
            {"slot 23 refused", "23\r", 23, "", 13, 0, "Change Which Extension? : 23", 0},
            {"negative slot refused", "-16\r", 16, "   ", 7, 0, "Change Which Extension? : -16", 0},
        });
}

// Slot 17 is unset but carries a colour of its own. Giving it a text keeps that colour instead of
// putting back a default.
TEST(ChangeExtension, NewExtensionKeepsColourOfUnsetSlot) {
    testhost::StartForTest(25, true);
    LoadShippedTable();
    MyExt[17].Type = 5;
    testhost::ScriptKeys("17\rxyz\r");
    ChangeExtension();
    EXPECT_STREQ(MyExt[17].Ext, "XYZ");
    EXPECT_EQ(MyExt[17].Type, 5);
}

}  // namespace
