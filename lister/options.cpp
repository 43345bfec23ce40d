// Option reading: the option table, the two phases (command line, then KOVA)
// and the help screen drawn from the same table.
#include "lister/options.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "lister/globals.h"
#include "lister/hints.h"
#include "platform/console/console.h"
#include "platform/console/program.h"
#include "platform/dosfs/dosfs.h"

namespace {

struct OptionRow;
// What an accepted option does; `selector` is the character that chose the
// row (a digit for the column count), `reverse` whether a "-" stood before.
using Effect = void (*)(const OptionRow& row, char selector, bool reverse);

struct OptionRow {
    const char* selectors;  // characters after the slash that choose it, both cases
    bool reversible;        // "/-x" is accepted and reverses
    Effect effect;          // nullptr: the help screen
    std::int16_t value;     // the sort code, for the sort rows
    const char* help;       // its line on the help screen; "%d" is Columns
};

void SetSort(const OptionRow& row, char, bool reverse) {
    SortType = static_cast<std::int16_t>(row.value + (reverse ? 1 : 0));
}
void SetColumns(const OptionRow&, char selector, bool) {
    Columns = static_cast<std::int16_t>(selector - '0');
}
// A second /p leaves pausing off: the "toggle" of the help line never
// switches it back on.
void PauseOff(const OptionRow&, char, bool) {
    PauseMode = 0;
}
void PlainText(const OptionRow&, char, bool) {
    TextMode = 1;
}
void LeftRight(const OptionRow&, char, bool) {
    UpDown = 0;
}
void Scrolling(const OptionRow&, char, bool) {
    ScrollMode = 1;
}
// The screen is cleared while the arguments are read, so a message for a
// later invalid option stands at its top.
void ClearScreen(const OptionRow&, char, bool) {
    dos::clrscr();
}

// In the order of the help screen.
const OptionRow Options[] = {
    {"cC", false, ClearScreen, 0, "  /c    - Clear screen first\n"},
    {"hH?", false, nullptr, 0, "  /h    - This help screen\n"},
    {"pP", false, PauseOff, 0, "  /p    - Toggle Pause Mode (on by default)\n"},
    {"nN", true, SetSort, SortName, "  /[-]n - Sort by [Reverse] Name (Default)\n"},
    {"eE", true, SetSort, SortExt, "  /[-]e - Sort by [Reverse] Extension\n"},
    {"dD", true, SetSort, SortDate, "  /[-]d - Sort by [Reverse] Date\n"},
    {"sS", true, SetSort, SortSize, "  /[-]s - Sort by [Reverse] Size\n"},
    {"12346", false, SetColumns, 0, "  /#    - Number of Colums. (1,2,3,4,6) (Default = %d)\n"},
    {"tT", false, PlainText, 0, "  /t    - Output Text in (for printing)\n"},
    {"lL", false, LeftRight, 0, "  /l    - Display files Left/Right (Up/Down default)\n"},
    {"oO", false, Scrolling, 0, "  /o    - \"Scrolling\" display if larger than one screen\n"},
};

// The row that `selector` chooses; nullptr for none. The end of the argument
// chooses none.
const OptionRow* RowFor(char selector) {
    if (selector == '\0') return nullptr;
    for (const OptionRow& row : Options) {
        if (std::strchr(row.selectors, selector) != nullptr) return &row;
    }
    return nullptr;
}

enum class Outcome { Accepted, Help, Invalid };

// Only the character after the slash (or after "/-") counts: "/dx" is /d and
// "/p/t" is /p alone.
Outcome Apply(const char* afterSlash) {
    bool reverse = afterSlash[0] == '-';
    char selector = reverse ? afterSlash[1] : afterSlash[0];
    const OptionRow* row = RowFor(selector);
    if (row == nullptr || (reverse && !row->reversible)) return Outcome::Invalid;
    if (row->effect == nullptr) return Outcome::Help;
    row->effect(*row, selector, reverse);
    return Outcome::Accepted;
}

// A typed path is UTF-8, as host names are: its characters become their
// code page 437 bytes before it is upper-cased, so the path line shows
// "CAFÉ.TXT" and the lookup still finds café.txt. An absolute host path
// takes the DOS form: "C:" before it, "\" between its components.
void TakePath(const char* argument, bool hostPath) {
    std::string path = dos::TypedPathToCp437(argument);
    if (hostPath) {
        std::replace(path.begin(), path.end(), '/', '\\');
        path.insert(0, "C:");
    }
    if (path.size() >= sizeof Path) PathTooLong();
    std::strcpy(Path, path.c_str());
    std::strcpy(TypedPath, Path);
    UpperCase(Path);
}

// The two words every GNU program knows, each answered with status 0; no
// other "--" word is special ("--x" is a path, as on DOS).
bool IsGnuWord(const char* argument) {
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "--version") == 0;
}

// Only --help, the word a Linux user types, adds the Linux ways to the
// help screen; /h shows it as it always was.
void LinuxWays() {
    dos::puts_stdout("\nOn Linux:\n");
    dos::puts_stdout("  kova /usr/bin     - a path that begins with \"/\" is listed as a path\n");
    dos::puts_stdout("  kova '*.txt'      - quote a wildcard so that kova expands it\n");
    dos::puts_stdout(
        "  kova /1           - one column shows the long names beside the DOS names\n");
    dos::puts_stdout("  man kova          - the whole manual\n");
}

void AnswerGnuWord(const char* argument) {
    if (std::strcmp(argument, "--help") == 0) {
        Usage();
        LinuxWays();
    } else
        dos::puts_stdout("kova (Korvala) 1.0a\n");
}

bool KovaSkips(char c) {
    return c == 'h' || c == 'H' || c == 'r' || c == 'R';
}

}  // namespace

bool IsHostPathArgument(const char* argument) {
    if (argument[0] != '/') return false;
    if (argument[1] == '\0') return true;  // the root
    if (std::strlen(argument) <= 3) return false;
    if (dos::HostEntryExists(argument)) return true;
    std::string_view text = argument;
    std::size_t lastSlash = text.rfind('/');
    if (lastSlash != 0 && dos::HostDirectoryExists(std::string(text.substr(0, lastSlash)).c_str()))
        return true;
    // No option has a second "/" after three characters or more
    // ("/urs/bin", "/does/not/exist"): a mistyped path, "not found".
    std::size_t secondSlash = text.find('/', 1);
    if (secondSlash != std::string_view::npos && secondSlash > 3) return true;
    // A mistyped path under a real top-level entry ("/tmp/nothere/x") is
    // "not found", never an option that lists something else.
    std::string first(text.substr(0, text.find('/', 1)));
    return dos::HostEntryExists(first.c_str());
}

void PathTooLong() {
    dos::HostMessage("path is too long (at most 254 characters)");
    dos::ProgramExit(1);
}

void UpperCase(char* text) {
    for (; *text != '\0'; ++text) {
        *text = dos::UpperDos(*text);
    }
}

int ParseOption(const char* argument, int quiet) {
    if (IsGnuWord(argument)) {
        if (!quiet) AnswerGnuWord(argument);
        return 1;
    }
    if (argument[0] != '/' || IsHostPathArgument(argument)) {
        TakePath(argument, argument[0] == '/');
        if (!quiet) NotePathArgument(argument);
        return 0;
    }
    Outcome outcome = Apply(argument + 1);
    if (outcome != Outcome::Invalid && !quiet) HintOptionTail(argument);
    switch (outcome) {
        case Outcome::Accepted:
            ++OptCount;
            return 0;
        case Outcome::Help:
            if (!quiet) Usage();
            return 1;
        case Outcome::Invalid:
            break;
    }
    if (!quiet) {
        // The argument is echoed as data: a control byte in it shows, never acts.
        dos::puts_stdout("Korvala: ");
        dos::puts_stdout_glyphs(argument + 1);
        dos::puts_stdout(" is not a valid option\n\n");
        Usage();
    }
    return 1;
}

// "-" takes the character after it (the terminating zero when it is last),
// so "-s" is /-s; every other character is an option of its own.
void ReadEnvOptions() {
    const char* value = dos::getenv("KOVA");
    if (value == nullptr) return;
    size_t length = std::strlen(value);
    for (size_t at = 0; at < length; ++at) {
        char c = value[at];
        if (KovaSkips(c)) continue;
        char option[4] = {'/', c, '\0', '\0'};
        if (c == '-') {
            ++at;
            option[2] = at < length ? value[at] : '\0';
        }
        ParseOption(option, 1);
    }
}

// Standard output that is not the console's terminal (a pipe, a file, a
// background run) gets the whole listing as plain text, straight through:
// nobody can answer a prompt that went into a pipe, and a file should not
// receive the scattered pieces of a colour listing. Not an option, so it
// neither counts nor switches KOVA off.
void FitToStandardOutput() {
    if (dos::StdoutIsScreen()) return;
    TextMode = 1;
    PauseMode = 0;
    ScrollMode = 0;
}

int ReadOptions(int argc, char** argv) {
    ForgetPathArguments();
    for (int i = 1; i < argc; ++i) {
        if (ParseOption(argv[i], 0) == 1) return 1;
    }
    HintSeveralPaths();
    if (OptCount == 0) ReadEnvOptions();
    FitToStandardOutput();
    return 0;
}

void Usage() {
    dos::puts_stdout("Korvala 1.0a\n");
    dos::puts_stdout("Re-created for Linux terminals by the Korvala team\n");
    dos::puts_stdout("\nKorvala Help\n");
    dos::puts_stdout("Usage:\n  Kova [d:][path][filename[.ext]] [options]\n\n");
    dos::puts_stdout("Options:\n  (Options must be seperated by a space)\n");
    // Only the column line holds a conversion; the others ignore the value.
    for (const OptionRow& row : Options) dos::printf(row.help, Columns);
}
