// Keys from standard input through the key decoder, with a small queue for
// the second code of an extended key.
#include "platform/console/keyboard.h"

#include <unistd.h>

#include <deque>
#include <string>
#include <string_view>

#include "platform/console/console_internal.h"
#include "platform/console/host.h"
#include "platform/console/keydecode.h"
#include "platform/console/terminal.h"

namespace {

std::deque<int> Codes;
// Bytes read; those before Front are decoded. An unfinished sequence at
// Front has its first Scanned bytes examined already: each byte is looked
// at once however slowly a long sequence arrives.
std::string Bytes;
size_t Front = 0;
size_t Scanned = 0;
bool InputEnded = false;  // no byte will ever come again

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

void AppendUndecoded(std::string_view keys) {
    Bytes.erase(0, Front);  // decoded bytes go only now, so each is moved once
    Front = 0;
    Bytes.append(keys);
}

// Waits up to `millis` (-1: as long as it takes) for bytes of standard input.
// False when none came; at the end of input it also marks the input ended.
bool ReadMore(int millis) {
    while (!InputEnded) {
        // A held start of the answer (an Escape key, perhaps) waits no
        // longer than an escape sequence would.
        bool holding = term::HoldingCursorAnswerStart();
        char buffer[256];
        long n = host::Current().readKeys(buffer, sizeof buffer,
                                          holding ? TerminalSequenceMillis : millis);
        // A resize or a resume broke the wait: the console draws first.
        if (n == host::Interrupted) {
            term::Settle();
            continue;
        }
        if (n == 0) InputEnded = true;
        std::string keys;
        if (n <= 0) {
            if (!holding) return false;
            term::ReleaseCursorAnswerStart(&keys);  // no answer came: they were keys
        } else if (term::CursorAnswerDue() && StdinIsOurTerminal()) {
            term::FilterCursorAnswer(std::string_view(buffer, static_cast<size_t>(n)), &keys);
        } else {
            keys.assign(buffer, static_cast<size_t>(n));
        }
        if (!keys.empty()) {
            AppendUndecoded(keys);
            return true;
        }
        // All of it was the answer: the key asked for is still to come.
    }
    return false;
}

bool NothingUndecoded() {
    return Front == Bytes.size();
}

// Decodes the key at Front into Codes, reading the rest of an escape
// sequence when it may still be on its way.
void DecodeFront() {
    std::string_view undecoded(Bytes.data() + Front, Bytes.size() - Front);
    keys::Decoded key = keys::DecodeKey(undecoded, !InputEnded, Scanned);
    if (key.needMore) {
        Scanned = key.scanned;
        if (ReadMore(StdinIsTerminal() ? TerminalSequenceMillis : 0)) return;
        undecoded = std::string_view(Bytes.data() + Front, Bytes.size() - Front);
        key = keys::DecodeKey(undecoded, false, Scanned);
    }
    Front += key.used;
    Scanned = 0;
    Codes.insert(Codes.end(), key.codes.begin(), key.codes.end());
}

int NextCode() {
    while (Codes.empty()) {
        if (NothingUndecoded() && !ReadMore(-1)) return dos::KeyEndOfInput;
        DecodeFront();
    }
    int code = Codes.front();
    Codes.pop_front();
    return code;
}

}  // namespace

namespace console {

void KeepTypedKeys(const std::string& bytes) {
    AppendUndecoded(bytes);
}

void ResetKeyboard() {
    Codes.clear();
    Bytes.clear();
    Front = 0;
    Scanned = 0;
    // In the background a terminal on standard input is not ours to read
    // (SIGTTIN would stop the program): its keys count as run dry.
    InputEnded = term::InBackground() && host::Current().isTerminal(STDIN_FILENO);
}

}  // namespace console

namespace dos {

int getch() {
    if (!Codes.empty()) {
        int code = Codes.front();
        Codes.pop_front();
        return code;
    }
    console::FlushStdout();
    console::EndIfStdoutFailed();
    console::SettleTerminal();
    term::Flush();
    term::KeyMode(true);
    int code = NextCode();
    term::KeyMode(false);
    return code;
}

void sleep(int seconds) {
    console::FlushStdout();
    console::EndIfStdoutFailed();
    console::SettleTerminal();
    term::Flush();
    host::Current().sleepSeconds(seconds);
}

}  // namespace dos
