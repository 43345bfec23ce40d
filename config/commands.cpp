// The menu's editing commands: a slot's colour and a slot's extension.
#include "config/commands.h"

#include <cstring>

#include "common/ascii.h"
#include "common/extblock.h"
#include "config/globals.h"
#include "config/scan.h"
#include "config/screen.h"
#include "platform/console/console.h"
#include "platform/console/keyboard.h"

namespace {

constexpr int PromptColumn = 8;
constexpr int PromptRow = 23;
constexpr int ColorText = 15;
constexpr int RefusalSeconds = 4;
constexpr int DefaultColor = 7;

// Every prompt and message shares the menu prompt's place on row 23; the
// menu's next pass overwrites it.
void AtPrompt() {
    dos::gotoxy(PromptColumn, PromptRow);
}

// Reads a line and takes the number at its start; a line without one is 0,
// which every range here refuses.
int AskNumber() {
    char line[LineSize];
    GetLine(line);
    return ScanDecimal16(line, 0);
}

void AskSlot() {
    dos::textcolor(ColorText);
    AtPrompt();
    dos::cprintf("Change Which Extension? : ");
}

// Clears the rest of the row behind a refusal and leaves time to read it.
void ShowRefusal() {
    dos::clreol();
    dos::sleep(RefusalSeconds);
}

// The text behind the first dot, so ".c" and "name.txt" both give just the
// extension; any later dot stays.
const char* AfterFirstDot(const char* text) {
    const char* dot = std::strchr(text, '.');
    return dot == nullptr ? text : dot + 1;
}

void StoreExtension(EXTLIST& slot, const char* text) {
    size_t length = std::strlen(text);
    for (size_t k = 0; k < 3; ++k) slot.Ext[k] = k < length ? UpperAscii(text[k]) : ' ';
    slot.Ext[3] = '\0';
    CHANGE = 1;
}

bool ConfirmRemoval() {
    AtPrompt();
    dos::cprintf("Remove Extension Type? (Y/N) :");
    dos::clreol();
    char line[LineSize];
    GetLine(line);
    return line[0] == 'Y' || line[0] == 'y';
}

void RemoveExtension(EXTLIST& slot) {
    if (ExtIsUnset(slot)) return;
    if (!ConfirmRemoval()) return;
    std::strcpy(slot.Ext, "   ");
    slot.Type = DefaultColor;
    CHANGE = 1;
}

}  // namespace

void ChangeColor() {
    AskSlot();
    int i = AskNumber();
    if (i < 1 || i > block::SlotDirectory) return;
    // Hidden, system and directory slots have a colour but never a text.
    if (i <= block::LastUserSlot && ExtIsUnset(MyExt[i])) {
        AtPrompt();
        dos::cprintf("Extension for %d is not set\a", i);
        ShowRefusal();
        return;
    }
    AtPrompt();
    dos::cprintf("Enter New color for %d :", i);
    dos::clreol();
    int color = AskNumber();
    if (color < 1 || color > 15) return;
    if (color == MyExt[i].Type) return;
    MyExt[i].Type = static_cast<std::int16_t>(color);
    CHANGE = 1;
}

void ChangeExtension() {
    AskSlot();
    int i = AskNumber();
    if (i < block::FirstUserSlot || i > block::LastUserSlot) return;
    AtPrompt();
    dos::cprintf("Enter New Extension for %d :", i);
    dos::clreol();
    char line[LineSize];
    GetLine(line);
    const char* text = AfterFirstDot(line);
    if (text[0] == '\0') {
        RemoveExtension(MyExt[i]);
        return;
    }
    if (std::strlen(text) > 3) {
        AtPrompt();
        dos::cprintf("Invalid Extension Type\a");
        ShowRefusal();
        return;
    }
    StoreExtension(MyExt[i], text);
}
