// Console output to the terminal and the terminal's modes, all through the
// host: the one restore every way out of a program goes through.
#include "platform/console/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/cp437.h"
#include "common/decimal.h"
#include "platform/console/console_internal.h"
#include "platform/console/console_state.h"
#include "platform/console/cursor_query.h"
#include "platform/console/face.h"
#include "platform/console/host.h"
#include "platform/console/screen_model.h"
#include "platform/console/signals.h"
#include "platform/console/vt_sequences.h"
#include "platform/console/write_all.h"

namespace term {

namespace {

constexpr size_t FlushThreshold = 8192;

console::TerminalState& State() {
    return console::TheConsole.terminal;
}

// Another process group has the terminal (Ctrl-Z and bg, or a stop): what
// the program sent it would land on the shell's screen, and modes set on
// it would stop the program with SIGTTOU.
bool Behind() {
    return State().controlling && !host::Current().inForeground(State().ttyFd);
}

// What the terminal missed while the program was behind is drawn whole
// from the model when it is in front again, its modes set with it.
void OweRedraw() {
    signals::NoteResume();
}

// A write broken by a stop does not go on over the shell once the program
// is sent to the background: the rest is owed.
bool OweRestWhenBehind() {
    if (!Behind()) return false;
    OweRedraw();
    return true;
}

// Console output goes through the host, so that a test can see every byte
// the terminal would get. A failed write means the terminal is gone:
// nothing is left to tell.
void WriteToTerminal(const char* data, size_t size) {
    if (size == 0) return;
    signals::NoteTerminalTaken();
    (void)host::WriteAllThrough(host::Current().write, State().ttyFd, data, size,
                                OweRestWhenBehind);
}

// Behind, what was queued waits for the redraw that replaces it.
void WritePending() {
    std::string& pending = State().pending;
    if (pending.empty()) return;
    if (Behind())
        OweRedraw();
    else
        WriteToTerminal(pending.data(), pending.size());
    pending.clear();
}

void ApplyModes(const struct termios& modes) {
    State().appliedModes = modes;
    State().haveAppliedModes = true;
    if (Behind()) {
        OweRedraw();
        return;
    }
    signals::NoteTerminalTaken();
    (void)host::Current().setModes(STDIN_FILENO, modes);
}

// The modes found at the start, which every ending sets back; none when
// the run has no terminal of its own, so that it changes no modes at all.
void SaveModes() {
    struct termios modes {};
    if (HasTty() && host::Current().isTerminal(STDIN_FILENO) &&
        host::Current().getModes(STDIN_FILENO, &modes).Ok())
        signals::SaveModes(modes);
    else
        signals::ForgetSavedModes();
}

// Between key reads the terminal neither echoes nor edits lines, so keys
// typed while the program draws (a held-down arrow in the viewer) cannot
// print themselves into the picture; signals still work, so Ctrl-C then
// ends the program through the restore.
void QuietModes() {
    if (!State().started || !HasTty() || !signals::HaveSavedModes()) return;
    struct termios modes = signals::SavedModes();
    modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    ApplyModes(modes);
}

void UseTerminal(int fd) {
    State().ttyFd = fd;
    signals::UseTerminal(fd);
}

// Keys typed ahead of a run that never read them are the shell's: back in
// the terminal's input, while echo is still off so that they do not show
// twice. Where the kernel refuses, they are lost as before.
void GiveBackTypedKeys() {
    std::string keys = console::TakeUnreadTypedKeys() + TakeTypedAhead();
    if (HasTty() && !keys.empty()) (void)host::Current().giveBackKeys(keys.data(), keys.size());
}

bool TypeCannotDraw(const char* type) {
    return type == nullptr || *type == '\0' || std::strcmp(type, "dumb") == 0;
}

// The console's terminal: the controlling one when standard output is it
// (in a pipe, a file or another terminal the listing is all there is) and
// the program is in the foreground (else touching it would stop the
// program with SIGTTOU). With no controlling terminal a full-screen program
// takes the terminal its standard input and output share. -1: none.
int ChooseTerminal(int controlling, bool fullScreen) {
    const host::Services& host = host::Current();
    if (State().cannotDraw) return -1;
    if (controlling >= 0) {
        if (!host.inForeground(controlling)) {
            State().startedInBackground = true;
            return -1;
        }
        if (!fullScreen && !host.isControllingTerminal(STDOUT_FILENO)) return -1;
        return controlling;
    }
    if (fullScreen && host.sameTerminal(STDIN_FILENO, STDOUT_FILENO)) return STDOUT_FILENO;
    return -1;
}

}  // namespace

void Open() {
    console::TerminalState& state = State();
    UseTerminal(host::Current().openTerminal());
    state.controlling = state.ttyFd >= 0;
    state.pending.clear();
    state.drawnAttribute = -1;
    state.lightCursor.clear();
    signals::KeepCursorGiveBack(nullptr, 0);
    signals::ClearPending();
    face::Reset();
    if (state.ttyFd >= 0)
        face::Fit(host::Current().terminalColumns(state.ttyFd),
                  host::Current().terminalRows(state.ttyFd));
}

void StartRealRun(bool fullScreen) {
    Open();
    console::TerminalState& state = State();
    state.started = true;
    state.cannotDraw = TypeCannotDraw(host::Current().terminalType());
    state.asciiOnly = !host::Current().localeIsUtf8();
    state.followHeight = !fullScreen;
    signals::StartRun();
    // The host keeps its descriptor; the console just may not use it.
    int controlling = state.ttyFd;
    UseTerminal(ChooseTerminal(controlling, fullScreen));
    state.controlling = HasTty() && state.ttyFd == controlling;
    if (HasTty()) {
        face::Fit(host::Current().terminalColumns(state.ttyFd),
                  host::Current().terminalRows(state.ttyFd));
    }
    SaveModes();
    host::Current().catchSignals(Restore);
    QuietModes();
}

void SetLightBackground(bool light) {
    State().lightBackground = light;
}

bool LightBackground() {
    return State().lightBackground;
}

void SetNoColour(bool none) {
    State().noColour = none;
}

std::string SgrFor(unsigned char attribute) {
    if (State().noColour) return vt::SgrWithoutColour(attribute);
    return vt::SgrFor(attribute, State().lightBackground);
}

void FollowTerminalHeight() {
    if (!State().followHeight || !HasTty()) return;
    int rows = host::Current().terminalRows(State().ttyFd);
    if (rows <= 0 || screen::KeptRows(rows) == screen::Rows()) return;
    screen::ModelResize(rows);
    signals::NoteResize();
}

bool DrawingOnTerminal() {
    return State().started && HasTty() && !signals::Restored();
}

bool TerminalCannotDraw() {
    return State().cannotDraw;
}

const char* ShownGlyph(unsigned char byte) {
    return State().asciiOnly ? cp437::AsciiGlyph(byte) : cp437::Glyph(byte);
}

bool AsciiGlyphsOnly() {
    return State().asciiOnly;
}

void UseAsciiGlyphs() {
    State().asciiOnly = true;
}

void LightenCursor(const std::string& given) {
    // DOS's own cursor colour: light grey, as the text it blinks on.
    State().lightCursor = vt::CursorColour("rgb:c0c0/c0c0/c0c0");
    // Every ending and every stop gives it back with the reset.
    std::string giveBack = vt::CursorColour(given);
    signals::KeepCursorGiveBack(giveBack.data(), giveBack.size());
    Append(State().lightCursor);
}

bool InBackground() {
    return State().startedInBackground;
}

bool HasTty() {
    return State().ttyFd >= 0;
}

void Append(const std::string& bytes) {
    if (!HasTty()) return;
    State().pending += bytes;
    // Mid-drawing: written as it is; a pending redraw waits for a flush.
    if (State().pending.size() >= FlushThreshold) WritePending();
}

// After a resize or a resume what was queued is stale: the model, complete
// up to here, is drawn whole instead.
void Redraw() {
    console::TerminalState& state = State();
    if (signals::ResumePending() && state.haveAppliedModes)
        (void)host::Current().setModes(STDIN_FILENO, state.appliedModes);
    signals::ClearPending();
    face::Fit(host::Current().terminalColumns(state.ttyFd),
              host::Current().terminalRows(state.ttyFd));
    // A stop gave the terminal back with the shell's cursor colour.
    state.pending = state.lightCursor + face::Redraw();
    state.drawnAttribute = -1;
}

void Flush() {
    if (!HasTty()) return;
    if (Behind()) {
        State().pending.clear();
        OweRedraw();
        return;
    }
    if (signals::ResizePending() || signals::ResumePending()) Redraw();
    signals::NoteAwayFromColumnOne(screen::CursorX() != 1);
    WriteToTerminal(State().pending.data(), State().pending.size());
    State().pending.clear();
}

void NoteResize() {
    signals::NoteResize();
}

void Settle() {
    if (signals::ResizePending() || signals::ResumePending()) Flush();
}

void UseAttribute(unsigned char attribute) {
    if (!HasTty() || State().drawnAttribute == attribute) return;
    State().drawnAttribute = attribute;
    Append(SgrFor(attribute));
}

void UseDefaultColours() {
    if (!HasTty()) return;
    State().drawnAttribute = -1;
    Append(vt::DefaultAttributes);
}

bool PaintsBackground(unsigned char attribute) {
    return !State().noColour && (State().lightBackground || (attribute & 0x70) != 0);
}

// What is not a positive number counts as unset; a huge one is only ever
// kept at the tallest screen, so it is read no further than that.
int ScreenRowsFromHost() {
    int rows = HasTty() ? host::Current().terminalRows(State().ttyFd) : 0;
    if (rows > 0) return screen::KeptRows(rows);
    if (const char* lines = std::getenv("LINES")) {
        std::string_view text = lines;
        DecimalPrefix claimed = ReadDecimalPrefix(text, screen::MaxRows);
        if (claimed.digits == text.size() && claimed.value > 0)
            return screen::KeptRows(claimed.value);
    }
    return 25;
}

// The console writes to the controlling terminal, opened anew: standard
// output is the same device without being the same descriptor.
bool StdoutIsConsoleTty() {
    return HasTty() &&
           (State().ttyFd == STDOUT_FILENO || host::Current().isControllingTerminal(STDOUT_FILENO));
}

void KeyMode(bool raw) {
    if (!State().started || !HasTty() || !signals::HaveSavedModes()) return;
    if (!raw) {
        QuietModes();
        return;
    }
    struct termios modes = signals::SavedModes();
    // OPOST stays on, so that standard output's "\n" still starts a row.
    // Signals stay on, so Ctrl-Z still suspends and Ctrl-\ still quits; only
    // Ctrl-C stops being SIGINT, to arrive as the key 3.
    modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    modes.c_cc[VINTR] = _POSIX_VDISABLE;
    modes.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL));
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    ApplyModes(modes);
}

void WaitForForeground() {
    if (!HasTty()) return;
    while (Behind()) {
        if (!host::Current().stopUntilContinued()) return;
        OweRedraw();
    }
}

void Restore() {
    if (signals::Restored() || !State().started) return;
    // A run that ended behind the shell shows its last screen at fg: a
    // listing has no key wait that would bring it there.
    WaitForForeground();
    // The flush may block on a slow or paused terminal; a signal meanwhile
    // must still find the restore undone and do it itself. The cursor's own
    // colour comes back with the reset below, as at a signal or a stop.
    Flush();
    signals::MarkRestored();
    GiveBackTypedKeys();
    signals::ResetTerminal();
    // The model takes the prompt's line end too, so that it still holds
    // what the terminal shows.
    if (HasTty() && signals::AwayFromColumnOne()) {
        screen::ModelCarriageReturn();
        screen::ModelLineDown(screen::NormalAttribute);
    }
    State().drawnAttribute = -1;
}

}  // namespace term
