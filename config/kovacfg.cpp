// The configuration tool's body: load, draw, and the menu loop.
#include "config/kovacfg.h"

#include "config/commands.h"
#include "config/fileaccess.h"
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
            return true;
        // An empty line carries no choice: the menu is simply shown again,
        // neither ringing nor repeating the previous command.
        case '\0':
            return false;
        default:
            dos::puts_stdout("\a");
            return false;
    }
}

int KovacfgMain(int, char**) {
    // A file that cannot be loaded ends the program before the screen is
    // touched, so its message shows on the screen as the user left it.
    GetInfoFromFile();
    dos::clrscr();
    DrawHeading();
    for (;;) {
        DrawSlots();
        DrawMenu();
        char line[LineSize];
        GetLine(line);
        if (RunChoice(line)) return 0;
    }
}
