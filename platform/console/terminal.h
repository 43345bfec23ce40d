// Low-level terminal handling: the controlling terminal's output buffer,
// its size, raw key mode, and the one restore that every way out of a
// program goes through. The cursor query has cursor_query.h.
#pragma once

#include <string>

namespace term {

// Takes the host's controlling terminal (if any) for console output and
// forgets output not yet written; the terminal modes are left alone.
void Open();
// A real run: Open, choose the console's terminal, save its modes once and
// install the restore at exit and on the terminating signals. Without a
// terminal for the console (see ChooseTerminal) nothing is sent to any
// terminal and no mode changes: no console output, no query.
// `fullScreen`: the program needs a screen to work on (the tool), so that
// with no controlling terminal the one standard input and output share is
// taken; a listing runs without one.
void StartRealRun(bool fullScreen);
// The terminal's background is light (its answer to OSC 11, else
// COLORFGBG): every attribute is drawn with explicit colours.
void SetLightBackground(bool light);
bool LightBackground();
// The user asked a listing for no colour at all (NO_COLOR): every attribute
// is drawn in the terminal's default colours, whatever the background.
void SetNoColour(bool none);
// The SGR that draws `attribute` on this terminal, as the two settings above
// choose it.
std::string SgrFor(unsigned char attribute);
// At a key wait: a listing's model takes the terminal's height when it
// changed, and the terminal is drawn again at the next flush.
void FollowTerminalHeight();
// A run is drawing on a terminal that it has not yet restored.
bool DrawingOnTerminal();
// TERM says the terminal cannot place its cursor (unset, empty, "dumb").
bool TerminalCannotDraw();
// The glyph the terminal shows for a CP437 byte: UTF-8, or ASCII when the
// locale is not UTF-8.
const char* ShownGlyph(unsigned char byte);
// Only the ASCII stand-ins are drawn: the locale is not UTF-8, or from
// UseAsciiGlyphs on (the terminal draws line characters wide).
bool AsciiGlyphsOnly();
void UseAsciiGlyphs();
// The terminal's cursor is dark, on a screen forced black: it is drawn in
// light grey for the run, and `given` (its colour as the terminal said) is
// set again whenever the terminal is given back.
void LightenCursor(const std::string& given);
// The run started in the background: a terminal on standard input is not
// ours to read.
bool InBackground();
// True when console output reaches a terminal.
bool HasTty();
// Queues console output; written with one write() per Flush. A flush
// first draws the terminal again when it was resized or resumed, and puts
// its cursor where the model has it.
void Append(const std::string& bytes);
void Flush();
// The terminal changed size (what the SIGWINCH handler notes).
void NoteResize();
// Draws again now when a resize or resume is waiting: a key wait calls it
// when a signal broke the wait.
void Settle();
// Queues the SGR for `attribute` unless the terminal already draws in it.
void UseAttribute(unsigned char attribute);
// Queues the terminal's own colours: for what lies outside the screen.
void UseDefaultColours();
// `attribute` is drawn on a background of its own (not the terminal's):
// a blank in it must stop at the screen's edge.
bool PaintsBackground(unsigned char attribute);

// Behind another process group (Ctrl-Z and bg): waits, stopped, until the
// shell brings the program to the front, where what it must show next (its
// end, a timed message) is drawn. Returns at once when it is in front, and
// when nothing can stop it.
void WaitForForeground();

// Rows of the controlling terminal; with none, LINES; else 25. Kept within
// the model's MinRows..MaxRows.
int ScreenRowsFromHost();
// Standard output is the very terminal the console writes to.
bool StdoutIsConsoleTty();

// Raw key reading on standard input when it is a terminal (no echo, no line
// editing, Ctrl-C a key); off puts the saved modes back.
void KeyMode(bool raw);

// Flushes, puts back the saved modes and writes the reset sequence, and a
// line end when the cursor is not in column 1. Safe to call more than once;
// the second call does nothing.
void Restore();

}  // namespace term
