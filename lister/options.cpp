#include "lister/options.h"

#include <cstring>

#include "common/ascii.h"
#include "lister/globals.h"
#include "platform/console/console.h"
#include "platform/dosfs/dosfs.h"
#include "platform/console/program.h"

namespace {

// Sort letters and the order each selects forwards; the reverse order is the
// next code.
int SortCodeFor(char letter) {
    switch (letter) {
        case 'n': case 'N': return SortName;
        case 'e': case 'E': return SortExt;
        case 'd': case 'D': return SortDate;
        case 's': case 'S': return SortSize;
        default: return -1;
    }
}

// Applies the option selected by the characters after the slash; false when
// they select none.
bool ApplyOption(const char* selector) {
    char c = selector[0];
    if (c == '-') {
        int code = SortCodeFor(selector[1]);
        if (code < 0) return false;
        SortType = static_cast<std::int16_t>(code + 1);
        return true;
    }
    if (int code = SortCodeFor(c); code >= 0) {
        SortType = static_cast<std::int16_t>(code);
        return true;
    }
    switch (c) {
        case '1': case '2': case '3': case '4': case '6':
            Columns = static_cast<std::int16_t>(c - '0');
            return true;
        case 'p': case 'P': PauseMode = 0; return true;
        case 't': case 'T': TextMode = 1; return true;
        case 'l': case 'L': UpDown = 0; return true;
        case 'o': case 'O': ScrollMode = 1; return true;
        case 'c': case 'C': dos::clrscr(); return true;
        default: return false;
    }
}

bool IsHelp(char c) { return c == '?' || c == 'h' || c == 'H'; }

void TakePath(const char* argument) {
    if (std::strlen(argument) >= sizeof Path) PathTooLong();
    std::strcpy(Path, argument);
    UpperCase(Path);
}

}  // namespace

void PathTooLong() {
    dos::puts_stdout("Korvala: path is too long (at most 254 characters)\n");
    dos::ProgramExit(1);
}

void UpperCase(char* text) {
    for (; *text != '\0'; ++text) {
        *text = UpperAscii(*text);
    }
}

int ParseOption(const char* argument, int quiet) {
    if (argument[0] != '/') {
        TakePath(argument);
        return 0;
    }
    if (IsHelp(argument[1])) {
        if (!quiet) Usage();
        return 1;
    }
    if (ApplyOption(argument + 1)) {
        ++OptCount;
        return 0;
    }
    if (!quiet) {
        dos::printf("Korvala: %s is not a valid option\n\n", argument + 1);
        Usage();
    }
    return 1;
}

void ReadEnvOptions() {
    const char* value = dos::getenv("KOVA");
    if (value == nullptr) return;
    size_t length = std::strlen(value);
    for (size_t at = 0; at < length; ++at) {
        char c = value[at];
        if (c == 'h' || c == 'H' || c == 'r' || c == 'R') continue;
        char option[4] = {'/', c, '\0', '\0'};
        if (c == '-') {
            ++at;
            option[2] = at < length ? value[at] : '\0';
        }
        ParseOption(option, 1);
    }
}

void Usage() {
    dos::printf("Korvala 1.0a\n");
    dos::printf("Re-created for Linux terminals by the Korvala team\n");
    dos::printf("\nKorvala Help\n");
    dos::printf("Usage:\n  Kova [d:][path][filename[.ext]] [options]\n\n");
    dos::printf("Options:\n  (Options must be seperated by a space)\n");
    dos::printf("  /c    - Clear screen first\n");
    dos::printf("  /h    - This help screen\n");
    dos::printf("  /p    - Toggle Pause Mode (on by default)\n");
    dos::printf("  /[-]n - Sort by [Reverse] Name (Default)\n");
    dos::printf("  /[-]e - Sort by [Reverse] Extension\n");
    dos::printf("  /[-]d - Sort by [Reverse] Date\n");
    dos::printf("  /[-]s - Sort by [Reverse] Size\n");
    dos::printf("  /#    - Number of Colums. (1,2,3,4,6) (Default = %d)\n", Columns);
    dos::printf("  /t    - Output Text in (for printing)\n");
    dos::printf("  /l    - Display files Left/Right (Up/Down default)\n");
    dos::printf("  /o    - \"Scrolling\" display if larger than one screen\n");
}
