// The tool's screen and its line input.
#include "config/screen.h"

#include "common/extblock.h"
#include "config/fileaccess.h"
#include "config/globals.h"
#include "platform/console/console.h"
#include "platform/console/keyboard.h"
#include "platform/console/program.h"

namespace {

constexpr int ColorLegendNumber = 7;
constexpr int ColorHeading = 9;
constexpr int ColorText = 15;

constexpr int LegendColumn = 60;
constexpr int FirstSlotRow = 5;
constexpr int SlotsPerColumn = 12;
constexpr int LeftSlotColumn = 5;
constexpr int RightSlotColumn = 30;

constexpr int ColorWarning = 12;
constexpr int NoticeColumn = 8;
constexpr int NoticeRow = 25;

const char* const ColorNames[16] = {
    "BLACK",    "BLUE",         "GREEN",    "CYAN",      "RED",        "MAGENTA",
    "BROWN",    "LIGHTGRAY",    "DARKGRAY", "LIGHTBLUE", "LIGHTGREEN", "LIGHTCYAN",
    "LIGHTRED", "LIGHTMAGENTA", "YELLOW",   "WHITE",
};

void DrawLegend() {
    for (int n = 1; n <= 15; ++n) {
        dos::gotoxy(LegendColumn, n + 4);
        dos::textcolor(ColorLegendNumber);
        dos::cprintf("%2d) ", n);
        dos::textcolor(n);
        dos::cprintf("%s", ColorNames[n]);
    }
}

// The stored text's bytes are data: a crafted file's control bytes show as
// their glyphs rather than move the cursor over the rest of the screen.
void WriteExample(const EXTLIST& slot) {
    dos::cprintf("EXAMPLE .");
    dos::cputs_glyphs(slot.Ext);
}

// Slots 0, 21, 22 and 23 name their kind whatever their text holds. A
// "<Not Set>    " label is as long as an "EXAMPLE .XYZ" one plus a blank so
// that each pass covers the previous one without clearing.
void WriteSlotLabel(int i) {
    const EXTLIST& slot = MyExt[i];
    if (i == block::SlotUnknown)
        dos::cprintf("<unknown Ext>");
    else if (i == block::SlotHidden)
        dos::cprintf("<Hidden File>");
    else if (i == block::SlotSystem)
        dos::cprintf("<System File>");
    else if (i == block::SlotDirectory)
        dos::cprintf("<Directory>");
    else if (ExtIsUnset(slot))
        dos::cprintf("<Not Set>    ");
    else
        WriteExample(slot);
}

void DrawSlot(int i) {
    bool left = i < SlotsPerColumn;
    dos::gotoxy(left ? LeftSlotColumn : RightSlotColumn,
                FirstSlotRow + (left ? i : i - SlotsPerColumn));
    dos::textcolor(ColorLegendNumber);
    dos::cprintf("%2d) ", i);
    dos::textcolor(MyExt[i].Type);
    WriteSlotLabel(i);
}

// The end of input: the tool gives up without saving, as a pipe of keys
// that runs dry must.
[[noreturn]] void GiveUp() {
    NameUnwritableFile();
    dos::ProgramExit(1);
}

// Ctrl-C: the user's one way out short of saving, which says so.
[[noreturn]] void QuitWithoutSaving() {
    NameUnwritableFile();
    dos::HostMessage("nothing saved");
    dos::ProgramExit(1);
}

// The next key a line can take. An extended key goes whole, its 0 and its
// scan code: neither is a character, and a zero byte stored in an extension
// would cut the table short.
int LineKey() {
    for (;;) {
        int key = dos::getch();
        if (key == dos::KeyEndOfInput) GiveUp();
        if (key == dos::KeyCtrlC) QuitWithoutSaving();
        if (key != dos::KeyExtended) return key;
        if (dos::getch() == dos::KeyEndOfInput) GiveUp();
    }
}

}  // namespace

void DrawHeading() {
    dos::textcolor(ColorText);
    dos::cprintf("                    Korvala Configuration 1.0\r\n");
    dos::textcolor(ColorHeading);
    dos::cprintf("\r\n\r\n       File Extension Colors                               Colors");
    DrawLegend();
}

void DrawSlots() {
    for (int i = 0; i < block::Slots; ++i) DrawSlot(i);
}

void DrawMenu() {
    dos::textcolor(ColorText);
    dos::gotoxy(20, 18);
    dos::cprintf("Menu");
    dos::gotoxy(8, 19);
    dos::cprintf("1) Change color for extenaion");
    dos::gotoxy(8, 20);
    dos::cprintf("2) Change Extension                ");
    dos::gotoxy(8, 21);
    dos::cprintf("3) Save Changes and Quit");
    dos::gotoxy(8, 23);
    dos::cprintf("  Your Choice->");
    dos::clreol();
}

void DrawReadOnlyNotice() {
    dos::textcolor(ColorWarning);
    dos::gotoxy(NoticeColumn, NoticeRow);
    dos::cprintf("KOVA.EXE is read-only: changes cannot be saved");
}

void GetLine(char* b) {
    int count = 0;
    b[0] = '\0';
    for (;;) {
        int key = LineKey();
        if (key == dos::KeyEnter) return;
        if (key == dos::KeyBackspace) {
            if (count == 0) continue;
            b[--count] = '\0';
            dos::putch('\b');
            dos::putch(' ');
            dos::putch('\b');
            continue;
        }
        // The last byte is the zero's: further keys are dropped unseen.
        if (count >= LineSize - 1) continue;
        b[count++] = static_cast<char>(key);
        b[count] = '\0';
        // A typed control key (Ctrl-G) is a character of the line and shows
        // as one; it never rings or moves the cursor.
        dos::putglyph(key);
    }
}
