// The paged listing: "No Files Found.", the viewer for a long /o listing, or every line with a
// pause after each screenful.
#include "lister/listing.h"

#include <algorithm>
#include <cstdint>

#include "lister/columns.h"
#include "lister/globals.h"
#include "lister/lines.h"
#include "lister/viewer.h"
#include "platform/console/console.h"
#include "platform/console/keyboard.h"
#include "platform/console/program.h"

namespace {

constexpr int HeaderLines = 3;  // title, path, top rule

bool IsQuitKey(int code) {
    return code == dos::KeyCtrlC || code == 'Q' || code == 'q' || code == dos::KeyEndOfInput;
}

// The screen may have changed height while a key was awaited (the
// terminal was resized): the next page is counted by the new one.
void FollowScreenHeight() {
    dos::text_info now{};
    dos::gettextinfo(&now);
    SetScreenRows(now.screenheight);
}

void CountLine(int* counter) {
    ++*counter;
    CheckPause(counter);
}

}  // namespace

// The last row is kept for the pause's prompt.
void SetScreenRows(int screenheight) {
    ScreenRows = static_cast<std::int16_t>(std::clamp(screenheight - 1, 1, 32767));
}

void CheckPause(int* counter) {
    if (*counter != ScreenRows || PauseMode != 1) return;
    const char prompt[] = "<Press Any Key To Continue, Q to quit>";
    Piece(3, prompt);
    int code = dos::getch();
    // An extended key is two codes; its second one (Page Down's scan code is
    // the letter Q's byte) must not be read as Q.
    if (code == dos::KeyExtended) dos::getch();
    if (IsQuitKey(code)) dos::ProgramExit(0);
    FollowScreenHeight();
    *counter = 0;
    dos::puts_stdout("\n");
}

void ShowListing() {
    int counter = HeaderLines;
    if (ListHead == nullptr) {
        dos::puts_stdout("No Files Found.\n");
        return;
    }
    ArrangeColumns();
    std::int64_t lines = (FileCount + Columns - 1) / Columns + 6;
    if (ScrollMode == 1 && lines > ScreenRows) {
        ScrollView(static_cast<int>(lines));
        return;
    }
    PrintLine(KindTitle, nullptr);
    PrintLine(KindPath, nullptr);
    PrintLine(KindTopRule, nullptr);
    for (const FileEntry* row = ListHead; row != nullptr; row = NextRow(row)) {
        PrintLine(KindRow, row);
        CountLine(&counter);
    }
    PrintLine(KindBottomRule, nullptr);
    CountLine(&counter);
    PrintLine(KindTotals, nullptr);
    CountLine(&counter);
    PrintLine(KindFreeSpace, nullptr);
}
