// Asking the terminal where its cursor is, and reading the answer early or
// late.
#include "platform/console/cursor_query.h"

#include <termios.h>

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

console::AnswerState& State() {
    return console::TheConsole.answer;
}

long MillisSinceAsked() {
    return static_cast<long>(host::NowMillis() - State().askedAtMillis);
}

// Reads the terminal's input through the scanner until the answer came or
// `untilMillis` after the question; bytes already there are read even when
// that time has passed.
bool ReadAnswerUntil(long untilMillis, std::string* passed) {
    console::AnswerState& state = State();
    while (state.input.IsOpen() && !state.scanner.Found()) {
        long left = untilMillis - MillisSinceAsked();
        char buffer[64];
        long n = host::Current().readInput(state.input.Get(), buffer, sizeof buffer,
                                           left > 0 ? static_cast<int>(left) : 0);
        if (n == host::Interrupted) continue;
        if (n <= 0) return false;
        state.scanner.Feed(std::string_view(buffer, static_cast<size_t>(n)), passed);
    }
    return state.scanner.Found();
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

}  // namespace

bool AskCursor(int& x, int& y, std::string* typed) {
    if (!HasTty() || !OpenInputRaw()) return false;
    console::AnswerState& state = State();
    state.scanner = CursorAnswerScanner{};
    state.due = false;
    state.askedAtMillis = host::NowMillis();
    Append(vt::AskBackground);
    Append(vt::AskCursorPosition);
    Flush();
    bool found = ReadAnswerUntil(AnswerMillis, typed);
    // Part of an answer came: the rest is on its way.
    if (!found && state.scanner.Holding()) found = ReadAnswerUntil(LateAnswerMillis, typed);
    if (!found) {
        state.due = true;  // the input stays raw and unechoed until it comes
        return false;
    }
    x = state.scanner.Column();
    y = state.scanner.Row();
    CloseInput(true);
    return true;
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
    return State().due;
}

size_t FilterCursorAnswer(std::string_view bytes, std::string* keys) {
    State().scanner.Feed(bytes, keys);
    if (!State().scanner.Found()) return std::string::npos;
    State().due = false;
    CloseInput(false);
    return State().scanner.AnswerAt();
}

bool HoldingCursorAnswerStart() {
    return State().due && State().scanner.Holding();
}

void ReleaseCursorAnswerStart(std::string* keys) {
    State().scanner.Release(keys);
}

void DrainCursorAnswer() {
    if (!State().due) return;
    // Typed after the last key was read: the shell's, given back at the end;
    // a late background answer is no one's.
    std::string typed;
    ReadAnswerUntil(LateAnswerMillis, &typed);
    TakeBackgroundAnswer(&typed);
    State().typedAhead += typed;
    State().due = false;
    CloseInput(true);
}

}  // namespace term
