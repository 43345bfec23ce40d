// The start-up question "where is the cursor?" and its answer, which may
// come late: whenever it comes, it is read by this program, not left in the
// terminal's input for the shell or the next program to find as typing.
#pragma once

#include <string>
#include <string_view>

namespace term {

// The terminal's cursor (column, row from 1), asked with a short wait.
// Bytes that arrive before the answer (keys typed early) go to *typed. An
// answer that comes after the wait is still due: it is taken out of the key
// bytes (FilterCursorAnswer) or drained at the end, never left in the
// terminal's input for the next program.
// With it go the questions for the background and cursor colours (their
// answers left in *typed for TakeColourAnswer) and, on a UTF-8 terminal,
// the width probe (LinesDrawnWide). False when no cursor answer came.
bool AskCursor(int& x, int& y, std::string* typed);
// The terminal draws the line characters two cells wide (East Asian
// ambiguous width): they need the ASCII stand-ins.
bool LinesDrawnWide();
// From now on an answer is due (AskCursor's wait ran out).
void AwaitCursorAnswer();
bool CursorAnswerDue();
// Key bytes read from the terminal while an answer is due (the cursor's,
// or a multiplexer's late colour answer): all but the answer's bytes go
// to *keys. Returns where in *keys the cursor answer stood when it was
// taken out now, else std::string::npos: the keys on either side of it
// were not typed together.
size_t FilterCursorAnswer(std::string_view bytes, std::string* keys);
// What may be the start of the answer is held back; when nothing follows
// in time it was keys after all.
bool HoldingCursorAnswerStart();
void ReleaseCursorAnswerStart(std::string* keys);
// At the end: an answer still due is waited for a little and read away.
void DrainCursorAnswer();
// Keys typed ahead that no key wait will read, and taking them all back.
void KeepTypedAhead(const std::string& bytes);
std::string TakeTypedAhead();

}  // namespace term
