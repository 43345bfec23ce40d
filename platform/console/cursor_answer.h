// The terminal's answer to the cursor-position query, ESC [ row ; col R,
// picked out of whatever else arrives on the terminal's input (keys typed
// before it), however the bytes are split across reads.
#pragma once

#include <string>
#include <string_view>

namespace term {

class CursorAnswerScanner {
  public:
    // Takes `bytes` in order. Bytes that are not part of an answer are
    // appended to *passed, in order; an answer's bytes are not. Returns true
    // once an answer has been taken (its row and column in Row(), Column()).
    bool Feed(std::string_view bytes, std::string* passed);
    // The start of a possible answer is held back until it proves to be one
    // or not; this gives it up as ordinary bytes.
    void Release(std::string* passed);
    bool Holding() const { return !held_.empty(); }
    // How many answers make it found: the start-up asks twice, the second
    // time after a line character, to learn how wide the terminal draws it.
    void Expect(int answers) { expected_ = answers; }
    bool Found() const { return found_; }
    int Answers() const { return answers_; }
    // The first answer's row and column, and the last answer's column.
    int Row() const { return row_; }
    int Column() const { return column_; }
    int LastColumn() const { return lastColumn_; }
    // Where in *passed the last answer stood (its length then), once Found().
    size_t AnswerAt() const { return answerAt_; }

  private:
    enum class State { Idle, Escape, Bracket, Row, Column };
    bool Take(char c);
    State state_ = State::Idle;
    std::string held_;
    int row_ = 0, column_ = 0, lastColumn_ = 0;
    int expected_ = 1, answers_ = 0;
    int partRow_ = 0, partColumn_ = 0;
    bool found_ = false;
    size_t answerAt_ = 0;
};

}  // namespace term
