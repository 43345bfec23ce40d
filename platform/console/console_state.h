// The console's whole state in one object: the screen model, what the
// terminal shows, the terminal's output and modes, the cursor answer still
// due, the keyboard's bytes and standard output. Each part belongs to the
// file named beside it, the only one that changes it. The process-wide
// state that signal handlers read lives apart, in signals.cpp.
#pragma once

#include <termios.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/console/cursor_answer.h"
#include "platform/console/screen.h"
#include "platform/fd_handle.h"
#include "platform/status.h"

namespace console {

// screen_model.cpp: the 80 x rows cells, the cursor and the current
// attribute.
struct ModelState {
    int rows = 25;
    // Sized when a run starts, not before main: memory that runs out in a
    // static constructor could only abort the program.
    std::vector<screen::Cell> cells;
    int cursorX = 1;
    int cursorY = 1;
    bool cursorVisible = true;
    unsigned char attribute = 7;
};

// face.cpp: the terminal's size and what it shows as far as we know.
struct FaceState {
    int terminalColumns = screen::Columns;
    int terminalRows = 0;  // 0: as many as the model
    // Where the terminal's cursor is, in model coordinates, when known.
    // Moves the terminal makes by itself (a glyph in its last column) make
    // it unknown; the next drawing then positions it.
    bool cursorKnown = false;
    int cursorColumn = 1;
    int cursorRow = 1;
    // A row that a one-row scroll left blank on the terminal while the
    // model keeps its old content there; drawn only if nothing blanks it
    // first, which the viewer always does on the next call.
    int staleRow = 0;
    // Since a clrscr (or a redraw) the terminal shows exactly the model (but
    // staleRow), so a cell that already holds what is to be drawn is left
    // alone. Before that, rows hold whatever the shell left there.
    bool screenKnown = false;
    // Rows owedFrom and below, blanked (cleared, or scrolled in at the
    // bottom) in a background of the program's own that the terminal does
    // not show yet: they keep the terminal's colours until something is
    // drawn on them or below them, so that the shell's prompt and the rows
    // under a screen that uses fewer do not come back on a band of it.
    // 0: none owed.
    int owedFrom = 0;
    unsigned char owedFill = 7;
    // The run's first clear has scrolled the terminal's rows into its
    // scrollback; later ones erase in place.
    bool scrolledAway = false;
};

// terminal.cpp: console output on its way to the terminal, and its modes.
struct TerminalState {
    bool started = false;  // a real run saves and restores the modes
    bool startedInBackground = false;
    // The terminal is the controlling one, which the shell's job control
    // hands to other process groups (Ctrl-Z and bg) and back.
    bool controlling = false;
    // TERM unset, empty or "dumb": a terminal that cannot place the cursor.
    bool cannotDraw = false;
    // The locale is not UTF-8: the terminal gets ASCII only.
    bool asciiOnly = false;
    // The model takes the terminal's height at each key wait (a listing;
    // the tool keeps its rows).
    bool followHeight = false;
    // The terminal's background is light: every colour is sent explicitly.
    bool lightBackground = false;
    // NO_COLOR, for a listing: no colour is sent at all.
    bool noColour = false;
    // A dark cursor made light for the run (OSC 12), set again after a
    // stop; empty when untouched. The signal state keeps its give-back.
    std::string lightCursor;
    int ttyFd = -1;  // the host's descriptor for the terminal; -1: none
    std::string pending;
    int drawnAttribute = -1;  // what the terminal draws in now; -1 unknown
    // The modes the program last set, to set again after a resume.
    struct termios appliedModes {};
    bool haveAppliedModes = false;
};

// cursor_query.cpp: the start-up question's answer, which may come late.
struct AnswerState {
    term::CursorAnswerScanner scanner;
    bool due = false;
    // The terminal's input, read raw and without echo while an answer may
    // come, so that a late one is not printed on the screen.
    host::FdHandle input;
    long long askedAtMillis = 0;
    // The cursor answers came but the background's, which a multiplexer
    // passes on to the outer terminal, did not yet: the input stays open
    // for it until the end.
    bool colourDue = false;
    // Key bytes held while it is due: maybe the start of that answer.
    std::string colourHeld;
    // The terminal draws a line character two cells wide.
    bool linesWide = false;
    // Typed before or around the answer and read by no key wait (standard
    // input is elsewhere, or the program had ended): given back at the end.
    std::string typedAhead;
};

// keyboard.cpp: key codes ready for getch and the bytes behind them.
struct KeyboardState {
    std::deque<int> codes;
    // Bytes read; those before front are decoded. An unfinished sequence at
    // front has its first `scanned` bytes examined already: each byte is
    // looked at once however slowly a long sequence arrives.
    std::string bytes;
    size_t front = 0;
    size_t scanned = 0;
    // Where a late cursor answer was taken out of `bytes` (npos: none): the
    // keys on its two sides came apart and are decoded apart.
    size_t answerBoundary = std::string::npos;
    bool inputEnded = false;       // no byte will ever come again
    void (*relayOut)() = nullptr;  // called when a wait sees a new height
};

// standard_output.cpp: file descriptor 1.
struct OutputState {
    bool landsOnScreen = false;
    // Set while data text is written: then no byte acts as a control.
    bool allGlyphs = false;
    // Standard output that does not land on the screen, gathered.
    std::string pending;
    // The first failed write; after it nothing more is written.
    host::Status failure;
    bool failureReported = false;
};

struct Console {
    ModelState model;
    FaceState face;
    TerminalState terminal;
    AnswerState answer;
    KeyboardState keyboard;
    OutputState output;
    std::string programName;  // program.cpp: what host messages begin with
    // program.cpp: host messages held until the terminal is restored.
    std::string heldMessages;
};

// The one console of the process.
extern Console TheConsole;

}  // namespace console
