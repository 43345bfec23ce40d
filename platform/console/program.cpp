// How a program runs and ends: every way out passes the terminal restore.
#include "platform/console/program.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "platform/console/console_internal.h"
#include "platform/console/console_state.h"
#include "platform/console/cursor_query.h"
#include "platform/console/host.h"
#include "platform/console/message_text.h"
#include "platform/console/terminal.h"

namespace dos {

void ProgramExit(int status) {
    throw ProgramEnd{status};
}

namespace {

std::string& ProgramName() {
    return console::TheConsole.programName;
}

// printf-style text appended to *out.
void AppendFormatted(std::string* out, const char* format, va_list args) {
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    if (length > 0) {
        size_t start = out->size();
        out->resize(start + static_cast<size_t>(length) + 1);
        std::vsnprintf(out->data() + start, static_cast<size_t>(length) + 1, format, again);
        out->resize(start + static_cast<size_t>(length));
    }
    va_end(again);
}

// Memory that ran out in the library's containers. The message itself may
// find none left; then it goes out without the program's name.
void NotEnoughMemory() {
    try {
        HostMessage("not enough memory");
    } catch (const std::bad_alloc&) {
        constexpr char text[] = "not enough memory\n";
        host::WriteOut(STDERR_FILENO, text, sizeof text - 1);
    }
}

// Messages held while the program drew, each on a line of its own below
// what the program left (the restore ended an unfinished row).
void WriteHeldMessages() {
    std::string& held = console::TheConsole.heldMessages;
    if (!held.empty()) (void)host::WriteOut(STDERR_FILENO, held.data(), held.size());
    held.clear();
}

// A terminal whose type says it cannot place the cursor would show the
// tool's screen as a heap of escape sequences; keys from a pipe or a file
// still work, the screen drawn for no one.
bool CanWorkFullScreen() {
    if (!term::TerminalCannotDraw() || !host::Current().isTerminal(STDIN_FILENO)) return true;
    const char* type = host::Current().terminalType();
    HostMessage("cannot work on a terminal of type \"%s\": it cannot place the cursor",
                type != nullptr ? type : "");
    return false;
}

}  // namespace

int CallBody(int argc, char** argv, int (*body)(int, char**)) {
    try {
        return body(argc, argv);
    } catch (const ProgramEnd& end) {
        return end.status;
    } catch (const std::bad_alloc&) {
        NotEnoughMemory();
        return 1;
    } catch (const std::exception& error) {
        HostMessage("%s", error.what());
        return 1;
    } catch (...) {
        return 1;
    }
}

void SetProgramName(const char* argv0) {
    std::string_view path = argv0 != nullptr ? argv0 : "";
    size_t slash = path.rfind('/');
    ProgramName() = slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void HostMessage(const char* format, ...) {
    console::FlushStdout();
    // Gathered whole so that it reaches standard error in one write, never
    // interleaved with another process's.
    std::string text = ProgramName().empty() ? "" : ProgramName() + ": ";
    va_list args;
    va_start(args, format);
    AppendFormatted(&text, format, args);
    va_end(args);
    // Paths and names in it are the host's: a name's control bytes must not
    // act on the terminal (set its title, erase it) any more than in a listing.
    std::string message = console::ShownOnStderr(text, host::Current().localeIsUtf8()) + '\n';
    // While the program draws on a terminal, a message written there would
    // land in its picture, cut at the edge with line wrap off, and later
    // drawing would cover it: it waits for the restore.
    if (term::DrawingOnTerminal()) {
        console::TheConsole.heldMessages += message;
        return;
    }
    (void)host::WriteOut(STDERR_FILENO, message.data(), message.size());
}

int RunProgram(int argc, char** argv, int (*body)(int, char**), ScreenUse use) {
    bool fullScreen = use == ScreenUse::FullScreen;
    int status;
    // The start's first allocations may already find no memory.
    try {
        SetProgramName(argc > 0 ? argv[0] : nullptr);
        console::StartForRealRun(fullScreen);
        status = fullScreen && !CanWorkFullScreen() ? 1 : CallBody(argc, argv, body);
    } catch (const std::bad_alloc&) {
        NotEnoughMemory();
        status = 1;
    }
    console::FlushStdout();
    if (int failed = console::StdoutFailureStatus(); failed != 0 && status == 0) status = failed;
    console::LeaveCursorBelowTheScreen();
    console::SettleTerminal();
    term::Flush();
    term::DrainCursorAnswer();
    term::Restore();
    WriteHeldMessages();
    host::Current().programEnded();
    return status;
}

}  // namespace dos
