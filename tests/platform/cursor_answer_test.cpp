// The answer to the cursor-position query, found among typed keys however
// it is split, and kept out of the keys when it comes late.
#include "platform/console/cursor_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/cursor_query.h"
#include "platform/console/keyboard.h"
#include "platform/console/terminal.h"
#include "tests/support/test_host.h"

namespace {

struct ScanCase {
    const char* name;
    std::string bytes;
    bool found;
    int row, column;
    std::string passed;  // what is not the answer, in order
};

TEST(CursorAnswer, IsPickedOutOfTheInputAndEverythingElsePasses) {
    const std::vector<ScanCase> cases = {
        {"answer alone", "\x1b[5;1R", true, 5, 1, ""},
        {"keys before it", "ab\x1b[12;40R", true, 12, 40, "ab"},
        {"keys after it", "\x1b[5;1Rq", true, 5, 1, "q"},
        {"an arrow key before it", "\x1b[B\x1b[3;7R", true, 3, 7, "\x1b[B"},
        {"Escape just before it", "\x1b\x1b[3;7R", true, 3, 7, "\x1b"},
        {"a key sequence with ; that is not an answer", "\x1b[1;5A", false, 0, 0, "\x1b[1;5A"},
        {"no column", "\x1b[5;R", false, 0, 0, "\x1b[5;R"},
        {"F3 with Shift is a key, the answer follows", "\x1b[1;2Q\x1b[9;9R", true, 9, 9,
         "\x1b[1;2Q"},
        {"only the first answer is taken", "\x1b[1;1R\x1b[2;2R", true, 1, 1, "\x1b[2;2R"},
        {"a number no terminal gives", "\x1b[99999999;1R", false, 0, 0, "\x1b[99999999;1R"},
    };
    for (const ScanCase& c : cases) {
        for (size_t step : {c.bytes.size(), size_t{1}}) {
            term::CursorAnswerScanner scanner;
            std::string passed;
            for (size_t i = 0; i < c.bytes.size(); i += step)
                scanner.Feed(std::string_view(c.bytes).substr(i, step), &passed);
            scanner.Release(&passed);
            EXPECT_EQ(scanner.Found(), c.found) << c.name << ", " << step;
            EXPECT_EQ(passed, c.passed) << c.name << ", " << step;
            if (c.found) {
                EXPECT_EQ(scanner.Row(), c.row) << c.name;
                EXPECT_EQ(scanner.Column(), c.column) << c.name;
            }
        }
    }
}

// The start-up asks twice (where the cursor is, and where a line character
// left it): the first answer gives the place, the last the width, and keys
// typed around or between them pass as typed, however the bytes are split.
TEST(CursorAnswer, TwoAnswersAreBothTakenAndTheKeysAroundThemPass) {
    const std::string bytes = "a\x1b[5;1Rb\x1b[5;3Rc";
    for (size_t step : {bytes.size(), size_t{1}}) {
        term::CursorAnswerScanner scanner;
        scanner.Expect(2);
        std::string passed;
        for (size_t i = 0; i < bytes.size(); i += step)
            scanner.Feed(std::string_view(bytes).substr(i, step), &passed);
        EXPECT_TRUE(scanner.Found()) << step;
        EXPECT_EQ(passed, "abc") << step;
        EXPECT_EQ(scanner.Row(), 5);
        EXPECT_EQ(scanner.Column(), 1);
        EXPECT_EQ(scanner.LastColumn(), 3);
    }
}

std::vector<int> KeysWhileAnswerDue(const std::string& bytes, size_t perRead) {
    testhost::StartForTest(25, false);
    testhost::KeysFromTerminal(true);
    testhost::KeyBytesPerRead(perRead);
    term::AwaitCursorAnswer();
    testhost::ScriptKeys(bytes);
    std::vector<int> codes;
    for (int code = 0; code != dos::KeyEndOfInput && codes.size() < 32;) {
        code = dos::getch();
        codes.push_back(code);
    }
    return codes;
}

// The late answer among the keys of a program reading its terminal: taken
// out whole, the keys around it kept as typed, an Escape held back no
// longer than the answer needs to show it is none.
TEST(CursorAnswer, LateAnswerLeavesTheKeysAsTyped) {
    constexpr int End = dos::KeyEndOfInput;
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int> codes;
    };
    const std::vector<Case> cases = {
        {"answer between keys", "a\x1b[5;1Rb", {'a', 'b', End}},
        {"arrow before the answer", "\x1b[B\x1b[5;1R", {0, 80, End}},
        {"Escape alone", "\x1b", {27, End}},
        // The Escape and the q were typed apart, the answer between them:
        // no Alt+Q.
        {"Escape then the answer", "\x1b\x1b[5;1Rq", {27, 'q', End}},
        {"Escape then the answer, nothing after", "\x1b\x1b[5;1R", {27, End}},
        {"Alt+Q before the answer stays Alt+Q", "\x1bq\x1b[5;1R", {0, 16, End}},
        {"a second answer-like sequence is a swallowed key", "\x1b[5;1R\x1b[6;1Rx", {'x', End}},
    };
    for (const Case& c : cases) {
        for (size_t perRead : {0, 1}) {
            EXPECT_EQ(KeysWhileAnswerDue(c.bytes, perRead), c.codes) << c.name << ", " << perRead;
        }
    }
    KeysWhileAnswerDue("\x1b[5;1R", 0);
    EXPECT_FALSE(term::CursorAnswerDue()) << "the answer was seen";
    KeysWhileAnswerDue("q", 0);
    EXPECT_TRUE(term::CursorAnswerDue()) << "still to come";
    term::DrainCursorAnswer();
    EXPECT_FALSE(term::CursorAnswerDue());
}

}  // namespace
