// Asking the terminal where its cursor is, and reading the answer early or
// late.
#include "platform/console/cursor_query.h"

#include <termios.h>

#include <cstdlib>
#include <cstring>

#include "common/cp437.h"
#include "platform/console/background.h"
#include "platform/console/clock.h"
#include "platform/console/console_state.h"
#include "platform/console/cursor_answer.h"
#include "platform/console/host.h"
#include "platform/console/signals.h"
#include "platform/console/terminal.h"
#include "platform/console/vt_sequences.h"

namespace term {

namespace {

// How long start-up waits for the answer; a terminal nearby answers at once.
constexpr long AnswerMillis = 200;
// How long after the question an answer is still waited for: at start-up
// when part of it came, at the end when none did. A terminal that never
// answers costs no more than this, once.
constexpr long LateAnswerMillis = 1000;
// How long after the question a multiplexer's colour answer is waited for
// once the cursor answers came: the outer terminal's round trip, and the
// whole cost of a start in one that never answers.
constexpr long MultiplexerColourMillis = 300;
// At the end, how long after the question such an answer still due is
// read away: a short run in an outer terminal that never answers waits no
// longer than this.
constexpr long LateColourMillis = 500;
// ─, the frame's line: of East Asian ambiguous width, as all of them.
constexpr unsigned char HorizontalLine = 196;

console::AnswerState& State() {
    return console::TheConsole.answer;
}

long MillisSinceAsked() {
    return static_cast<long>(host::NowMillis() - State().askedAtMillis);
}

// Reads the terminal's input through the scanner until `done` or
// `untilMillis` after the question; bytes already there are read even when
// that time has passed.
template <typename Done>
bool ReadUntil(long untilMillis, std::string* passed, Done done) {
    console::AnswerState& state = State();
    while (state.input.IsOpen() && !done()) {
        long left = untilMillis - MillisSinceAsked();
        char buffer[64];
        long n = host::Current().readInput(state.input.Get(), buffer, sizeof buffer,
                                           left > 0 ? static_cast<int>(left) : 0);
        if (n == host::Interrupted) continue;
        if (n <= 0) return false;
        state.scanner.Feed(std::string_view(buffer, static_cast<size_t>(n)), passed);
    }
    return done();
}

bool ReadAnswerUntil(long untilMillis, std::string* passed) {
    return ReadUntil(untilMillis, passed, [] { return State().scanner.Found(); });
}

// GNU screen answers the cursor questions itself and passes the colour
// questions on to the outer terminal, so their answers come after the
// cursor's. (tmux, which also may say TERM=screen, answers them itself.)
bool ColourAnswerMayLag() {
    const char* sty = std::getenv("STY");
    if (sty != nullptr && *sty != '\0') return true;
    const char* type = host::Current().terminalType();
    return type != nullptr && std::strncmp(type, "screen", 6) == 0 &&
           std::getenv("TMUX") == nullptr;
}

bool ReadColourAnswerUntil(long untilMillis, std::string* passed) {
    return ReadUntil(untilMillis, passed, [passed] {
        return State().scanner.Found() && HasColourAnswer(*passed, "11");
    });
}

// A line character, then the cursor question again: the column it moved
// by is the width the terminal draws such characters in. The cells it
// touched are blanked again, the cursor back where it was. Autowrap is off
// (as for the whole run) so that a wide one in the last column cannot wrap
// and scroll the shell's rows.
std::string WidthProbe() {
    std::string probe = vt::AutowrapOff;
    probe += vt::SaveCursor;
    probe += cp437::Glyph(HorizontalLine);
    probe += vt::AskCursorPosition;
    probe += vt::RestoreCursor;
    probe += vt::EraseCells(2);
    return probe;
}

// `restoreModes`: put back the modes found before the question. Not when
// the keyboard took the answer: it reads the same terminal in modes of its
// own, restored at the end with the rest.
void CloseInput(bool restoreModes) {
    if (!State().input.IsOpen()) return;
    if (restoreModes) signals::RestoreAnswerInput();
    signals::ForgetAnswerInput();
    State().input.Reset();
}

bool OpenInputRaw() {
    host::FdHandle input(host::Current().openTerminalInput());
    struct termios found {};
    if (!input.IsOpen() || !host::Current().getModes(input.Get(), &found).Ok()) return false;
    signals::KeepAnswerInput(input.Get(), found);
    struct termios raw = found;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    (void)host::Current().setModes(input.Get(), raw);
    State().input = std::move(input);
    return true;
}

// While the multiplexer's colour answer is due, key bytes from an OSC on
// are held until it proves to be that answer (taken away) or not (keys).
void FilterColourAnswer(std::string_view bytes, std::string* keys) {
    std::string& held = State().colourHeld;
    held.append(bytes);
    if (HasColourAnswer(held, "11")) {
        TakeColourAnswer(&held, "12");
        TakeBackgroundAnswer(&held);
        keys->append(held);
        held.clear();
        State().colourDue = false;
        CloseInput(false);
        return;
    }
    // An answer's start may be on its way; a longer run is no answer.
    constexpr size_t LongestAnswer = 64;
    size_t start = held.find("\x1b]");
    if (start == std::string::npos || held.size() - start > LongestAnswer)
        start = held.back() == '\x1b' ? held.size() - 1 : held.size();
    keys->append(held, 0, start);
    held.erase(0, start);
}

}  // namespace

bool AskCursor(int& x, int& y, std::string* typed) {
    if (!HasTty() || !OpenInputRaw()) return false;
    console::AnswerState& state = State();
    state.scanner = CursorAnswerScanner{};
    state.due = false;
    state.colourDue = false;
    state.colourHeld.clear();
    state.linesWide = false;
    state.askedAtMillis = host::NowMillis();
    Append(vt::AskCursorColour);
    Append(vt::AskBackground);
    Append(vt::AskCursorPosition);
    // ASCII stand-ins are drawn anyway where the locale is not UTF-8.
    bool probe = !AsciiGlyphsOnly();
    if (probe) {
        Append(WidthProbe());
        state.scanner.Expect(2);
    }
    Flush();
    bool found = ReadAnswerUntil(AnswerMillis, typed);
    // Part of an answer came: the rest is on its way.
    if (!found && (state.scanner.Holding() || state.scanner.Answers() > 0))
        found = ReadAnswerUntil(LateAnswerMillis, typed);
    // The input stays raw and unechoed until what is due comes.
    if (!found) state.due = true;
    if (state.scanner.Answers() == 0) return false;
    x = state.scanner.Column();
    y = state.scanner.Row();
    state.linesWide = probe && found && state.scanner.LastColumn() - x >= 2;
    if (!found) return true;
    if (ColourAnswerMayLag() && !ReadColourAnswerUntil(MultiplexerColourMillis, typed)) {
        state.colourDue = true;
        return true;
    }
    CloseInput(true);
    return true;
}

bool LinesDrawnWide() {
    return State().linesWide;
}

void KeepTypedAhead(const std::string& bytes) {
    State().typedAhead += bytes;
}

std::string TakeTypedAhead() {
    std::string taken;
    taken.swap(State().typedAhead);
    return taken;
}

void AwaitCursorAnswer() {
    State().scanner = CursorAnswerScanner{};
    State().due = true;
}

bool CursorAnswerDue() {
    return State().due || State().colourDue;
}

size_t FilterCursorAnswer(std::string_view bytes, std::string* keys) {
    // A late colour answer comes only under a multiplexer, long after the
    // start: no key is typed right against it, so it leaves no boundary.
    if (!State().due) {
        FilterColourAnswer(bytes, keys);
        return std::string::npos;
    }
    State().scanner.Feed(bytes, keys);
    if (!State().scanner.Found()) return std::string::npos;
    State().due = false;
    CloseInput(false);
    return State().scanner.AnswerAt();
}

bool HoldingCursorAnswerStart() {
    if (State().colourDue) return !State().colourHeld.empty();
    return State().due && State().scanner.Holding();
}

void ReleaseCursorAnswerStart(std::string* keys) {
    keys->append(State().colourHeld);
    State().colourHeld.clear();
    State().scanner.Release(keys);
}

void DrainCursorAnswer() {
    if (!State().due && !State().colourDue) return;
    // Typed after the last key was read: the shell's, given back at the end;
    // a late colour answer is no one's.
    std::string typed;
    typed.swap(State().colourHeld);
    if (State().colourDue)
        ReadColourAnswerUntil(LateColourMillis, &typed);
    else
        ReadAnswerUntil(LateAnswerMillis, &typed);
    TakeColourAnswer(&typed, "12");
    TakeBackgroundAnswer(&typed);
    State().typedAhead += typed;
    State().due = false;
    State().colourDue = false;
    CloseInput(true);
}

}  // namespace term
