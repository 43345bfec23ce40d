// Keys from standard input through the key decoder, with a small queue for
// the second code of an extended key.
#include "platform/console/keyboard.h"

#include <unistd.h>

#include <string>
#include <string_view>

#include "platform/console/clock.h"
#include "platform/console/console_internal.h"
#include "platform/console/console_state.h"
#include "platform/console/cursor_query.h"
#include "platform/console/host.h"
#include "platform/console/keydecode.h"
#include "platform/console/screen.h"
#include "platform/console/terminal.h"
#include "platform/console/typed_charset.h"

namespace {

console::KeyboardState& State() {
    return console::TheConsole.keyboard;
}

// How long a terminal gets to finish an escape sequence before its ESC is
// taken as the Escape key. A pipe gets no time: what it holds decides.
constexpr int TerminalSequenceMillis = 50;

bool StdinIsTerminal() {
    return host::Current().isTerminal(STDIN_FILENO);
}

// The terminal's late answer to the start-up cursor query arrives among
// the keys when standard input is that terminal.
bool StdinIsOurTerminal() {
    return host::Current().isControllingTerminal(STDIN_FILENO);
}

// `answerAt`, when not npos, is where in `keys` a cursor answer stood.
void AppendUndecoded(std::string_view keys, size_t answerAt = std::string::npos) {
    console::KeyboardState& state = State();
    state.bytes.erase(0, state.front);  // decoded bytes go only now, so each is moved once
    if (state.answerBoundary != std::string::npos)
        state.answerBoundary = state.answerBoundary > state.front
                                   ? state.answerBoundary - state.front
                                   : std::string::npos;
    state.front = 0;
    if (answerAt != std::string::npos) state.answerBoundary = state.bytes.size() + answerAt;
    state.bytes.append(keys);
}

// Typed bytes of a locale that is not UTF-8, as UTF-8 for the decoder; the
// two sides of a cursor answer converted apart, so that its place stays known.
void ConvertTypedBytes(std::string* keys, size_t* answerAt) {
    if (!StdinIsTerminal() || host::Current().localeIsUtf8()) return;
    const char* charset = host::Current().localeCharset();
    if (*answerAt == std::string::npos) {
        *keys = typed::ToUtf8(*keys, charset);
        return;
    }
    std::string before = typed::ToUtf8(std::string_view(*keys).substr(0, *answerAt), charset);
    std::string after = typed::ToUtf8(std::string_view(*keys).substr(*answerAt), charset);
    *answerAt = before.size();
    *keys = before + after;
}

// The model takes a new height at once; a screen laid out by it is laid
// out again now, its text landing before the redraw that follows.
void FollowHeightWhileWaiting() {
    int rows = screen::Rows();
    term::FollowTerminalHeight();
    if (screen::Rows() == rows || State().relayOut == nullptr) return;
    State().relayOut();
    console::FlushStdout();
}

// Waits up to `millis` (-1: as long as it takes) for bytes of standard input.
// False when none came; at the end of input it also marks the input ended.
bool ReadMore(int millis) {
    while (!State().inputEnded) {
        // A held start of the answer (an Escape key, perhaps) waits no
        // longer than an escape sequence would.
        bool holding = term::HoldingCursorAnswerStart();
        char buffer[256];
        long n = host::Current().readKeys(buffer, sizeof buffer,
                                          holding ? TerminalSequenceMillis : millis);
        // A resize or a resume broke the wait: the console draws first.
        if (n == host::Interrupted) {
            FollowHeightWhileWaiting();
            term::Settle();
            continue;
        }
        if (n == 0) State().inputEnded = true;
        std::string keys;
        size_t answerAt = std::string::npos;
        if (n <= 0) {
            if (!holding) return false;
            term::ReleaseCursorAnswerStart(&keys);  // no answer came: they were keys
        } else if (term::CursorAnswerDue() && StdinIsOurTerminal()) {
            answerAt =
                term::FilterCursorAnswer(std::string_view(buffer, static_cast<size_t>(n)), &keys);
        } else {
            keys.assign(buffer, static_cast<size_t>(n));
        }
        ConvertTypedBytes(&keys, &answerAt);
        AppendUndecoded(keys, answerAt);
        if (!keys.empty()) return true;
        // All of it was the answer: the key asked for is still to come.
    }
    return false;
}

bool NothingUndecoded() {
    return State().front == State().bytes.size();
}

std::string_view Undecoded() {
    const console::KeyboardState& state = State();
    return std::string_view(state.bytes).substr(state.front);
}

bool BeforeAnswerBoundary() {
    const console::KeyboardState& state = State();
    return state.answerBoundary != std::string::npos && state.answerBoundary > state.front;
}

// What the decoder may see: the keys typed before a cursor answer end where
// it stood, so that an Escape there never joins a key typed after it.
std::string_view DecodableBytes() {
    std::string_view undecoded = Undecoded();
    if (BeforeAnswerBoundary()) return undecoded.substr(0, State().answerBoundary - State().front);
    return undecoded;
}

// Decodes the key at the front of the bytes into codes, reading the rest of an escape
// sequence when it may still be on its way.
void DecodeFront() {
    bool moreMayCome = !State().inputEnded && !BeforeAnswerBoundary();
    keys::Decoded key = keys::DecodeKey(DecodableBytes(), moreMayCome, State().scanned);
    if (key.needMore) {
        State().scanned = key.scanned;
        if (ReadMore(StdinIsTerminal() ? TerminalSequenceMillis : 0)) return;
        key = keys::DecodeKey(DecodableBytes(), false, State().scanned);
    }
    State().front += key.used;
    State().scanned = 0;
    if (!BeforeAnswerBoundary()) State().answerBoundary = std::string::npos;
    State().codes.insert(State().codes.end(), key.codes.begin(), key.codes.end());
}

int NextCode() {
    while (State().codes.empty()) {
        if (NothingUndecoded() && !ReadMore(-1)) return dos::KeyEndOfInput;
        DecodeFront();
    }
    int code = State().codes.front();
    State().codes.pop_front();
    return code;
}

bool CtrlCQueued() {
    for (int code : State().codes)
        if (code == dos::KeyCtrlC) return true;
    return false;
}

// Reads and decodes what is typed for up to `millis`, ending at once when
// Ctrl-C comes: that stays queued, for the program's next key read to act
// on as at any prompt. Other keys stay queued too, typed ahead.
void WaitTakingKeys(int millis) {
    long long end = host::NowMillis() + millis;
    for (long long left = millis;; left = end - host::NowMillis()) {
        while (!NothingUndecoded()) DecodeFront();
        if (left <= 0 || CtrlCQueued() || !ReadMore(static_cast<int>(left))) return;
    }
}

}  // namespace

namespace console {

void KeepTypedKeys(const std::string& bytes) {
    AppendUndecoded(bytes);
}

std::string TakeUnreadTypedKeys() {
    if (!StdinIsOurTerminal()) return "";
    std::string unread(Undecoded());
    State().bytes.clear();
    State().front = 0;
    State().scanned = 0;
    State().answerBoundary = std::string::npos;
    return unread;
}

void ResetKeyboard() {
    State().codes.clear();
    State().bytes.clear();
    State().front = 0;
    State().scanned = 0;
    State().answerBoundary = std::string::npos;
    // In the background a terminal on standard input is not ours to read
    // (SIGTTIN would stop the program): its keys count as run dry.
    State().inputEnded = term::InBackground() && host::Current().isTerminal(STDIN_FILENO);
}

}  // namespace console

namespace dos {

int getch() {
    if (!State().codes.empty()) {
        int code = State().codes.front();
        State().codes.pop_front();
        return code;
    }
    console::FlushStdout();
    console::EndIfStdoutFailed();
    FollowHeightWhileWaiting();
    console::SettleTerminal(true);
    term::Flush();
    term::KeyMode(true);
    int code = NextCode();
    term::KeyMode(false);
    return code;
}

void LayOutOnResizeWhileWaiting(void (*relayOut)()) {
    State().relayOut = relayOut;
}

// On a terminal a timed message reads keys raw while it waits, so that
// Ctrl-C there is the key 3, as at a prompt, not the signal that would end
// the program without a word.
void sleep(int seconds) {
    console::FlushStdout();
    console::EndIfStdoutFailed();
    term::WaitForForeground();
    console::SettleTerminal(true);
    term::Flush();
    if (!StdinIsTerminal() || State().inputEnded) {
        host::Current().sleepSeconds(seconds);
        return;
    }
    term::KeyMode(true);
    WaitTakingKeys(seconds * 1000);
    term::KeyMode(false);
}

}  // namespace dos
