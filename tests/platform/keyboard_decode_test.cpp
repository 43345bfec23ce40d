// Terminal key bytes to DOS key codes, through getch on a scripted input
// (the decoder at the end of input), and the decoder's wait for the rest of
// a sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/keyboard.h"
#include "platform/console/keydecode.h"
#include "platform/console/screen.h"
#include "tests/support/test_host.h"

namespace {

constexpr int End = dos::KeyEndOfInput;

// `perRead` bytes arrive per read (0: all at once), from a terminal or a
// pipe: a sequence split across reads must decode as the whole one does.
std::vector<int> CodesOf(const std::string& bytes, size_t perRead = 0, bool terminal = false) {
    testhost::StartForTest(25, false);
    testhost::KeyBytesPerRead(perRead);
    testhost::KeysFromTerminal(terminal);
    testhost::ScriptKeys(bytes);
    std::vector<int> codes;
    for (int i = 0; i < 64; ++i) {
        int code = dos::getch();
        codes.push_back(code);
        if (code == End) break;
    }
    return codes;
}

struct KeyCase {
    const char* name;
    std::string bytes;
    std::vector<int> codes;  // up to and including the end of input
};

TEST(KeyboardDecode, TerminalSequencesBecomeDosCodes) {
    const std::vector<KeyCase> cases = {
        {"cursor keys, normal mode", "\x1b[A\x1b[B\x1b[C\x1b[D", {0, 72, 0, 80, 0, 77, 0, 75, End}},
        {"cursor keys, application mode",
         "\x1bOA\x1bOB\x1bOC\x1bOD",
         {0, 72, 0, 80, 0, 77, 0, 75, End}},
        {"home, four forms", "\x1b[H\x1b[1~\x1bOH\x1b[7~", {0, 71, 0, 71, 0, 71, 0, 71, End}},
        {"end, four forms", "\x1b[F\x1b[4~\x1bOF\x1b[8~", {0, 79, 0, 79, 0, 79, 0, 79, End}},
        {"page up and down", "\x1b[5~\x1b[6~", {0, 73, 0, 81, End}},
        {"insert and delete", "\x1b[2~\x1b[3~", {0, 82, 0, 83, End}},
        {"F1..F4 as SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0, 59, 0, 60, 0, 61, 0, 62, End}},
        {"F1..F4 as CSI", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {0, 59, 0, 60, 0, 61, 0, 62, End}},
        {"F5..F10",
         "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         {0, 63, 0, 64, 0, 65, 0, 66, 0, 67, 0, 68, End}},
        {"Linux console F1", "\x1b[[A", {0, 59, End}},
        {"modifiers do not change the key", "\x1b[1;5A", {0, 72, End}},
        {"lone ESC at the end of input", "\x1b", {27, End}},
        {"ESC and a key in one burst is Alt",
         "\x1bq\x1b"
         "A\x1bz\x1b"
         "1\x1b"
         "0\x1b=",
         {0, 16, 0, 30, 0, 44, 0, 120, 0, 129, 0, 131, End}},
        {"Alt with a key DOS gives nothing for", "\x1b!\x1b q", {'q', End}},
        {"Alt+Backspace and Alt+Enter", "\x1b\x7f\x1b\r", {0, 14, 0, 28, End}},
        {"ESC before a control or a non-ASCII key", "\x1b\x03\x1b\xc3\xa9", {27, 3, 27, 130, End}},
        {"two ESCs", "\x1b\x1b", {27, 27, End}},
        {"backspace as DEL and as BS", "\x7f\b", {8, 8, End}},
        {"CR and LF are Enter", "\r\n", {13, 13, End}},
        {"Ctrl-C is a key", "\x03", {3, End}},
        {"NUL is Ctrl-@, never a lone 0", std::string("a\0b", 3), {'a', 0, 3, 'b', End}},
        {"plain bytes pass", "q1 ~", {'q', '1', ' ', '~', End}},
        {"unknown CSI swallowed whole", "\x1b[99~x\x1b[200~y\x1b[Zz", {'x', 'y', 'z', End}},
        {"unknown SS3 swallowed", "\x1bOxq", {'q', End}},
        {"a late background answer swallowed, BEL or ST",
         "\x1b]11;rgb:0/0/0\aq\x1b]11;rgb:1/1/1\x1b\\z",
         {'q', 'z', End}},
        {"unfinished sequence at the end swallowed", "a\x1b[12", {'a', End}},
        {"overlong sequence swallowed", "\x1b[" + std::string(40, '1') + "~k", {'k', End}},
        {"nothing at all", "", {End}},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(CodesOf(c.bytes), c.codes) << c.name;
        for (size_t perRead : {1, 2, 3}) {
            EXPECT_EQ(CodesOf(c.bytes, perRead, true), c.codes) << c.name << ", " << perRead;
            EXPECT_EQ(CodesOf(c.bytes, perRead, false), c.codes) << c.name << ", " << perRead;
        }
    }
}

// A typed character is one key however its bytes arrive: the CP437 byte
// of its glyph, or no key when the code page has none (a file's extension
// could never hold it). Bytes that are no UTF-8 stay keys of their own.
TEST(KeyboardDecode, TypedUtf8IsOneKey) {
    const std::vector<KeyCase> cases = {
        {"e acute is 130", "\xc3\xa9", {130, End}},
        {"capital C cedilla is 128", "\xc3\x87", {128, End}},
        {"non-breaking space is 255", "\xc2\xa0", {255, End}},
        {"three bytes: a box line", "\xe2\x94\x80", {196, End}},
        {"three bytes: a full block", "\xe2\x96\x88", {219, End}},
        {"between keys",
         "a\xc3\xa9"
         "b",
         {'a', 130, 'b', End}},
        {"lacking in CP437: no key", "x\xe2\x82\xacy\xf0\x9f\x98\x80z", {'x', 'y', 'z', End}},
        {"a picture below 128 is no control key", "\xe2\x98\xba", {End}},
        {"a lone continuation byte stays", "\xa9q", {0xA9, 'q', End}},
        {"a lead without its continuation stays", "\xc3q", {0xC3, 'q', End}},
        {"an overlong lead stays", "\xc0\x80", {0xC0, 0x80, End}},
        {"cut off at the end of input", "q\xe2\x94", {'q', 0xE2, 0x94, End}},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(CodesOf(c.bytes), c.codes) << c.name;
        for (size_t perRead : {1, 2}) {
            EXPECT_EQ(CodesOf(c.bytes, perRead, true), c.codes) << c.name << ", " << perRead;
            EXPECT_EQ(CodesOf(c.bytes, perRead, false), c.codes) << c.name << ", " << perRead;
        }
    }
}

// In a locale that is not UTF-8 a typed byte above 127 is that character
// set's: é under Latin-1 is 130 (read as UTF-8 it would be Θ, 233), a byte
// the set lacks (any, in the C locale) is no key. Keys from a pipe stay
// UTF-8, and so do escape sequences, which every set has as ASCII.
TEST(KeyboardDecode, TypedBytesOfOtherCharacterSetsBecomeCp437) {
    struct Case {
        const char* charset;
        std::string bytes;
        bool terminal;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"ISO-8859-1", "\xe9\xc7\xfc", true, {130, 128, 129, End}},
        {"ISO-8859-1", "a\xa4\xe9\x1b[A", true, {'a', 130, 0, 72, End}},  // ¤ is not in CP437
        {"ISO-8859-15", "\xa4", true, {End}},                             // € is not either
        {"KOI8-R", "\x80", true, {196, End}},                             // a box line
        {"ANSI_X3.4-1968", "x\xe9\xc3\xa9y", true, {'x', 'y', End}},
        {"ISO-8859-1", "\xc3\xa9", false, {130, End}},  // a pipe's bytes are UTF-8
    };
    for (const Case& c : cases) {
        testhost::StartForTest(25, false);
        testhost::SetLocaleCharset(c.charset);
        testhost::KeysFromTerminal(c.terminal);
        testhost::ScriptKeys(c.bytes);
        std::vector<int> codes;
        for (size_t i = 0; i < c.codes.size(); ++i) codes.push_back(dos::getch());
        EXPECT_EQ(codes, c.codes) << c.charset << ", " << c.bytes;
    }
}

// A sequence that keeps arriving is examined once, not from its start again
// on every read: the bytes before `resumeAt` are taken as already read.
TEST(KeyboardDecode, UnfinishedSequenceResumesWhereItsScanStopped) {
    keys::Decoded first = keys::DecodeKey("\x1b[123", true);
    EXPECT_TRUE(first.needMore);
    EXPECT_EQ(first.scanned, 5u);
    // Had the decoder looked again at byte 2, its "A" would have ended the
    // sequence as the Up key.
    keys::Decoded resumed = keys::DecodeKey("\x1b[A234", true, 5);
    EXPECT_TRUE(resumed.needMore);
    EXPECT_EQ(resumed.scanned, 6u);
    keys::Decoded ended = keys::DecodeKey("\x1b[5A3~", true, 4);
    EXPECT_FALSE(ended.needMore);
    EXPECT_EQ(ended.used, 6u);
    EXPECT_EQ(ended.codes, (std::vector<int>{0, 73}));  // the number is still read from its start
    keys::Decoded atEnd = keys::DecodeKey("\x1b[12", false, 4);
    EXPECT_EQ(atEnd.used, 4u);
    EXPECT_TRUE(atEnd.codes.empty());
}

TEST(KeyboardDecode, LongSequenceArrivingByteByByteIsSwallowedWhole) {
    std::string flood = "\x1b[" + std::string(100000, '1') + "~q";
    EXPECT_EQ(CodesOf(flood, 1, true), (std::vector<int>{'q', End}));
}

TEST(KeyboardDecode, EndOfInputRepeatsAndNeverBlocks) {
    testhost::StartForTest(25, false);
    testhost::ScriptKeys("a");
    EXPECT_EQ(dos::getch(), 'a');
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dos::getch(), End);
}

TEST(KeyboardDecode, UnfinishedSequenceWaitsWhileMoreMayCome) {
    for (const char* part : {"\x1b", "\x1b[", "\x1b[1", "\x1bO", "\x1b[["}) {
        keys::Decoded key = keys::DecodeKey(part, true);
        EXPECT_TRUE(key.needMore) << part + 1;
        EXPECT_EQ(key.used, 0u);
    }
    keys::Decoded up = keys::DecodeKey("\x1b[Aq", true);
    EXPECT_FALSE(up.needMore);
    EXPECT_EQ(up.used, 3u);
    EXPECT_EQ(up.codes, (std::vector<int>{0, 72}));
}

TEST(KeyboardDecode, SleepUnderTestOnlyCounts) {
    testhost::StartForTest(25, false);
    dos::sleep(4);
    dos::sleep(4);
    EXPECT_EQ(testhost::SleptSeconds(), 8);
    testhost::StartForTest(25, false);
    EXPECT_EQ(testhost::SleptSeconds(), 0);
}

TEST(KeyboardDecode, NewScriptDropsTheHalfOfAnExtendedKey) {
    testhost::StartForTest(25, false);
    testhost::ScriptKeys("\x1b[A");
    EXPECT_EQ(dos::getch(), 0);
    testhost::StartForTest(25, false);
    testhost::ScriptKeys("b");
    EXPECT_EQ(dos::getch(), 'b');
}

}  // namespace
