// The cursor-position answer scanner: a small state machine over bytes.
#include "platform/console/cursor_answer.h"

#include "common/decimal.h"

namespace term {

namespace {

// Rows and columns past this are no answer a terminal gives.
constexpr long Largest = 100000;

int AddDigit(int number, char c) {
    return static_cast<int>(AppendDecimalDigit(number, c, Largest));
}

}  // namespace

// True when `c` continues (or completes) the answer being held.
bool CursorAnswerScanner::Take(char c) {
    switch (state_) {
        case State::Idle:
            if (c != '\x1b') return false;
            state_ = State::Escape;
            return true;
        case State::Escape:
            if (c != '[') return false;
            state_ = State::Bracket;
            return true;
        case State::Bracket:
            if (!IsDecimalDigit(c)) return false;
            partRow_ = AddDigit(0, c);
            state_ = State::Row;
            return true;
        case State::Row:
            if (IsDecimalDigit(c)) {
                partRow_ = AddDigit(partRow_, c);
                return partRow_ <= Largest;
            }
            if (c != ';') return false;
            partColumn_ = -1;
            state_ = State::Column;
            return true;
        case State::Column:
            if (IsDecimalDigit(c)) {
                partColumn_ = AddDigit(partColumn_ < 0 ? 0 : partColumn_, c);
                return partColumn_ <= Largest;
            }
            if (c != 'R' || partColumn_ < 0) return false;
            if (answers_++ == 0) {
                row_ = partRow_;
                column_ = partColumn_;
            }
            lastColumn_ = partColumn_;
            found_ = answers_ >= expected_;
            state_ = State::Idle;
            held_.clear();
            return true;
    }
    return false;
}

bool CursorAnswerScanner::Feed(std::string_view bytes, std::string* passed) {
    for (char c : bytes) {
        if (found_) {
            // What follows the answers asked for is ordinary input.
            passed->push_back(c);
            continue;
        }
        int answersBefore = answers_;
        if (Take(c)) {
            if (answers_ == answersBefore)
                held_.push_back(c);
            else
                answerAt_ = passed->size();
            continue;
        }
        // Not an answer after all: what was held is input, and this byte may
        // begin the real answer.
        Release(passed);
        if (Take(c))
            held_.push_back(c);
        else
            passed->push_back(c);
    }
    return found_;
}

void CursorAnswerScanner::Release(std::string* passed) {
    passed->append(held_);
    held_.clear();
    state_ = State::Idle;
}

}  // namespace term
