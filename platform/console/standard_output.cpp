// Standard output: file descriptor 1, code page 437 shown as UTF-8. When it
// is the console's terminal its text also lands on the screen model, and the
// terminal is kept in step with it.
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "common/cp437.h"
#include "platform/console/console.h"
#include "platform/console/console_internal.h"
#include "platform/console/console_state.h"
#include "platform/console/host.h"
#include "platform/console/program.h"
#include "platform/console/screen_model.h"
#include "platform/console/terminal.h"
#include "platform/console/vt_sequences.h"

namespace {

console::OutputState& State() {
    return console::TheConsole.output;
}

bool Acts(unsigned char ch) {
    return !State().allGlyphs && cp437::IsActingControl(ch);
}

// Standard output that does not land on the screen (a file, a pipe, another
// terminal) is gathered and written in large pieces: a listing of 100,000
// entries would otherwise cost a system call per piece of every line. It is
// written out before every key wait and pause, and at the end.
constexpr size_t PendingLimit = 64 * 1024;
// What one piece may add past the limit before it is written out: a line
// of the listing, a long name in UTF-8, the help screen.
constexpr size_t PendingSlack = 16 * 1024;

// After a failed write nothing more is written: the output is lost
// already, and the program is told to end (EndIfStdoutFailed).
void WriteToFd1(std::string_view bytes) {
    if (!State().failure.Ok() || bytes.empty()) return;
    State().failure = host::WriteOut(STDOUT_FILENO, bytes.data(), bytes.size());
}

// A reader that went away (a pager quit, "| head -1") is no fault: the
// program ends quietly, with the status a shell shows for SIGPIPE.
constexpr int ReaderGoneStatus = 128 + 13;

// A CP437 byte as UTF-8 at the end of *out; the controls that act stay
// bytes. Printable ASCII, nearly all a listing holds, is its own glyph.
void AppendShownByte(unsigned char ch, std::string* out) {
    if ((ch >= 0x20 && ch < 0x7F) || Acts(ch))
        out->push_back(static_cast<char>(ch));
    else
        out->append(cp437::Glyph(ch));
}

bool IsPrintableAscii(char c) {
    return c >= 0x20 && c < 0x7F;
}

// Text up to its zero, as AppendShown has it, in one pass: a listing
// writes several short pieces for every entry.
void AppendShownText(const char* text, std::string* out) {
    for (const char* at = text; *at != '\0';) {
        const char* run = at;
        while (IsPrintableAscii(*run)) ++run;
        out->append(at, static_cast<std::size_t>(run - at));
        if (*run == '\0') return;
        AppendShownByte(static_cast<unsigned char>(*run), out);
        at = run + 1;
    }
}

// Runs of printable ASCII go in whole: a long listing is nearly all of it.
void AppendShown(std::string_view bytes, std::string* out) {
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t run = at;
        while (run < bytes.size() && IsPrintableAscii(bytes[run])) ++run;
        out->append(bytes.data() + at, run - at);
        if (run == bytes.size()) return;
        AppendShownByte(static_cast<unsigned char>(bytes[run]), out);
        at = run + 1;
    }
}

// Standard output that is the console's terminal joins the console's own
// output buffer: it is the same device, so the order holds, and a listing
// costs one write per few kilobytes instead of several per entry. It lands
// on the model, and the face sends the terminal what shows of it (glyphs
// cut at its width, the rows it scrolls). With no terminal for the console
// (a test's host) only the model follows, and fd 1 gets the text.
void WriteLandingOnScreen(std::string_view bytes) {
    bool tty = term::HasTty();
    for (unsigned char ch : bytes) console::LandStdoutByte(ch, Acts(ch), tty);
    if (tty) return;
    std::string shown;
    AppendShown(bytes, &shown);
    WriteToFd1(shown);
}

// Gathered text goes out once a piece fills the buffer.
void FlushWhenFull() {
    if (State().pending.size() >= PendingLimit) console::FlushStdout();
}

void WriteStdout(std::string_view bytes) {
    if (State().landsOnScreen) {
        WriteLandingOnScreen(bytes);
        return;
    }
    AppendShown(bytes, &State().pending);
    FlushWhenFull();
}

}  // namespace

namespace console {

void ResetStdout(bool landsOnScreen) {
    State().landsOnScreen = landsOnScreen;
    State().pending.clear();
    // Room for a full piece taken now, before anything is read: memory that
    // runs out later, while a long listing is written, would end it half
    // way with nothing the user could act on.
    if (!landsOnScreen) State().pending.reserve(PendingLimit + PendingSlack);
    State().failure = host::Done;
    State().failureReported = false;
}

void FlushStdout() {
    WriteToFd1(State().pending);
    State().pending.clear();
}

int StdoutFailureStatus() {
    if (State().failure.Ok()) return 0;
    if (State().failure.error == EPIPE) return ReaderGoneStatus;
    if (!State().failureReported) {
        State().failureReported = true;
        dos::HostMessage("cannot write standard output: %s", std::strerror(State().failure.error));
    }
    return 1;
}

void EndIfStdoutFailed() {
    if (int status = StdoutFailureStatus()) dos::ProgramExit(status);
}

}  // namespace console

namespace dos {

int printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int length = console::FormatAndWrite(WriteStdout, format, args);
    va_end(args);
    console::EndIfStdoutFailed();
    return length;
}

void puts_stdout(const char* text) {
    if (State().landsOnScreen) {
        WriteLandingOnScreen(text);
    } else {
        AppendShownText(text, &State().pending);
        FlushWhenFull();
    }
    console::EndIfStdoutFailed();
}

void puts_stdout_glyphs(const char* text) {
    State().allGlyphs = true;
    WriteStdout(text);
    State().allGlyphs = false;
}

void puts_stdout_unchecked(const char* text) {
    if (!State().failure.Ok()) return;
    WriteStdout(text);
    console::FlushStdout();
    State().failure = host::Done;
}

void puts_stdout_utf8(std::string_view text) {
    if (!State().landsOnScreen) {
        State().pending.append(text);
        FlushWhenFull();
        console::EndIfStdoutFailed();
        return;
    }
    std::string glyphs;
    cp437::FromUtf8(text, &glyphs, nullptr);
    puts_stdout_glyphs(glyphs.c_str());
}

bool StdoutIsScreen() {
    return State().landsOnScreen;
}

}  // namespace dos
