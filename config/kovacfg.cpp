// The configuration tool's body: load, draw, and the menu loop.
#include "config/kovacfg.h"

#include <cstring>

#include "config/commands.h"
#include "config/fileaccess.h"
#include "config/globals.h"
#include "config/screen.h"
#include "platform/console/console.h"

// Acts on one menu line; true when the program is to end.
static bool RunChoice(const char* line) {
    switch (line[0]) {
        case '1':
            ChangeColor();
            return false;
        case '2':
            ChangeExtension();
            return false;
        case '3':
            SaveChanges();
            // A save that wrote has nothing to warn of, and one that could
            // not has named the file already.
            if (CHANGE == 0) NameUnwritableFile();
            return true;
        // An empty line carries no choice: the menu is simply shown again,
        // neither ringing nor repeating the previous command.
        case '\0':
            return false;
        // A bell that cannot be written (standard output closed or full)
        // must not end the tool and lose the user's edits.
        default:
            dos::puts_stdout_unchecked("\a");
            return false;
    }
}

// The two words every GNU program knows, answered before any file is looked
// for; no other argument means anything to the tool.
static bool AnsweredGnuWord(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            dos::puts_stdout("kovacfg (Korvala) 1.0\n");
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            dos::puts_stdout(
                "Usage: kovacfg\n"
                "Edits the extension list and colour table that the lister kova carries in\n"
                "its own executable: kova.exe or kova in the current directory, else the\n"
                "kova beside kovacfg. Choose 1 to change a colour, 2 an extension, and 3\n"
                "to save and quit. See kovacfg(1).\n");
            return true;
        }
    }
    return false;
}

int KovacfgMain(int argc, char** argv) {
    if (AnsweredGnuWord(argc, argv)) return 0;
    // A file that cannot be loaded ends the program before the screen is
    // touched, so its message shows on the screen as the user left it.
    GetInfoFromFile();
    CheckListerFileWritable();
    dos::clrscr();
    DrawHeading();
    // Said before any edit, so that no one makes edits a save would lose.
    if (!UnwritableNote.empty()) DrawReadOnlyNotice();
    for (;;) {
        DrawSlots();
        DrawMenu();
        char line[LineSize];
        GetLine(line);
        if (RunChoice(line)) return 0;
    }
}
