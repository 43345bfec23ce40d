// Terminals send extended keys as escape sequences; DOS programs expect 0
// followed by the PC scan code. Sequences this table does not know are
// swallowed whole, so that they never reach a program as letters.
#include "platform/console/keydecode.h"

#include <algorithm>

#include "common/cp437.h"
#include "common/decimal.h"
#include "common/utf8.h"
#include "platform/console/keyboard.h"

namespace keys {

namespace {

Decoded Extended(size_t used, int scan) {
    return Decoded{used, {dos::KeyExtended, scan}, false};
}
Decoded Swallowed(size_t used) {
    return Decoded{used, {}, false};
}
Decoded Plain(int code) {
    return Decoded{1, {code}, false};
}
Decoded NeedMore(size_t scanned = 0) {
    return Decoded{0, {}, true, scanned};
}

// The final letter of ESC [ x or ESC O x, as a scan code; 0 when unknown.
int ScanForLetter(char letter) {
    switch (letter) {
        case 'A':
            return dos::ScanUp;
        case 'B':
            return dos::ScanDown;
        case 'C':
            return dos::ScanRight;
        case 'D':
            return dos::ScanLeft;
        case 'H':
            return dos::ScanHome;
        case 'F':
            return dos::ScanEnd;
        default:
            return 0;
    }
}

int ScanForSs3(char letter) {
    if (letter >= 'P' && letter <= 'S') return dos::ScanF1 + (letter - 'P');  // F1..F4
    return ScanForLetter(letter);
}

// The number of ESC [ n ~; 0 when unknown.
int ScanForTilde(int number) {
    switch (number) {
        case 1:
        case 7:
            return dos::ScanHome;
        case 2:
            return dos::ScanInsert;
        case 3:
            return dos::ScanDelete;
        case 4:
        case 8:
            return dos::ScanEnd;
        case 5:
            return dos::ScanPageUp;
        case 6:
            return dos::ScanPageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return dos::ScanF1 + (number - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return dos::ScanF1 + 5 + (number - 17);
        default:
            return 0;
    }
}

int LeadingNumber(std::string_view parameters) {
    constexpr long Largest = 1000;
    long number = ReadDecimalPrefix(parameters, Largest).value;
    return number > Largest ? 0 : static_cast<int>(number);
}

// The Linux console's F1..F5: ESC [ [ A..E.
Decoded DecodeLinuxFunctionKey(std::string_view bytes, bool moreMayCome) {
    if (bytes.size() < 4) return moreMayCome ? NeedMore() : Swallowed(bytes.size());
    char letter = bytes[3];
    if (letter >= 'A' && letter <= 'E') return Extended(4, dos::ScanF1 + (letter - 'A'));
    return Swallowed(4);
}

// ESC [ parameters final: parameters and intermediates are 0x20..0x3F, the
// final byte 0x40..0x7E. Modifiers (ESC [1;5A) are ignored.
Decoded DecodeCsi(std::string_view bytes, bool moreMayCome, size_t resumeAt) {
    if (bytes.size() >= 3 && bytes[2] == '[') return DecodeLinuxFunctionKey(bytes, moreMayCome);
    size_t i = std::max<size_t>(2, resumeAt);
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x3F) ++i;
    if (i >= bytes.size()) return moreMayCome ? NeedMore(bytes.size()) : Swallowed(bytes.size());
    char final = bytes[i];
    if (final < 0x40 || final > 0x7E) return Swallowed(i);  // broken off: drop what came
    int scan =
        final == '~' ? ScanForTilde(LeadingNumber(bytes.substr(2, i - 2))) : ScanForLetter(final);
    return scan != 0 ? Extended(i + 1, scan) : Swallowed(i + 1);
}

Decoded DecodeSs3(std::string_view bytes, bool moreMayCome) {
    if (bytes.size() < 3) return moreMayCome ? NeedMore() : Swallowed(bytes.size());
    int scan = ScanForSs3(bytes[2]);
    return scan != 0 ? Extended(3, scan) : Swallowed(3);
}

// The CP437 byte whose glyph the character is, 0 when the code page lacks
// it or the bytes are no character. Only 128..255: a picture below 128
// would read as a control key.
int Cp437ByteFor(std::string_view character) {
    std::size_t pos = 0;
    long point = utf8::Decode(character, &pos);
    if (point < 0 || pos != character.size()) return 0;
    return cp437::UpperByteOf(static_cast<std::uint32_t>(point));
}

// A typed character beyond ASCII comes as its UTF-8 bytes: one key, its
// CP437 byte, or none when the code page lacks it. Bytes that are no UTF-8
// stay keys of their own, as they came.
Decoded DecodeUtf8(std::string_view bytes, bool moreMayCome) {
    size_t length = utf8::SequenceLength(static_cast<unsigned char>(bytes[0]));
    size_t valid = 1;
    while (valid < length && valid < bytes.size() && utf8::IsContinuation(bytes[valid])) ++valid;
    if (length == 0 || (valid < length && valid < bytes.size()))
        return Plain(static_cast<unsigned char>(bytes[0]));
    if (valid < length)
        return moreMayCome ? NeedMore() : Plain(static_cast<unsigned char>(bytes[0]));
    int byte = Cp437ByteFor(bytes.substr(0, length));
    return byte != 0 ? Decoded{length, {byte}, false} : Swallowed(length);
}

// ESC ] ... BEL or ESC \: a terminal's late answer about itself (its
// background colour), never typed; swallowed whole. A cut-off one is
// swallowed as far as it came.
Decoded DecodeOsc(std::string_view bytes, bool moreMayCome, size_t resumeAt) {
    for (size_t i = std::max<size_t>(2, resumeAt); i < bytes.size(); ++i) {
        if (bytes[i] == '\a') return Swallowed(i + 1);
        if (bytes[i] == '\x1b') {
            if (i + 1 < bytes.size()) return Swallowed(bytes[i + 1] == '\\' ? i + 2 : i);
            return moreMayCome ? NeedMore(i) : Swallowed(i + 1);
        }
    }
    return moreMayCome ? NeedMore(bytes.size()) : Swallowed(bytes.size());
}

// The PC keyboard's scan code of the key that types `c` (unshifted, upper
// case counted as its letter), for Alt with it; 0 when Alt and that key
// give no DOS code.
int AltScanFor(char c) {
    constexpr std::string_view Rows[] = {"qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
    constexpr int RowStarts[] = {16, 30, 43};
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (size_t row = 0; row < 3; ++row) {
        size_t at = Rows[row].find(c);
        if (at != std::string_view::npos) return RowStarts[row] + static_cast<int>(at);
    }
    // Alt with the top row is 120 on from 1: 1..9, 0, -, =.
    constexpr std::string_view TopRow = "1234567890-=";
    size_t at = TopRow.find(c);
    if (at != std::string_view::npos) return 120 + static_cast<int>(at);
    if (c == '\x7f' || c == '\b') return 14;  // Alt+Backspace
    if (c == '\r') return 28;                 // Alt+Enter
    return 0;
}

// Escape with a key right behind it is what terminals send for Alt and that
// key: an extended key, which line input ignores, so that Alt+A never types
// an arrow and an A. A key Alt gives nothing with is swallowed; an Escape
// before a control or a character beyond ASCII is the Escape key.
bool FollowsAsAlt(char c) {
    return (c >= 0x20 && c <= 0x7e) || c == '\x7f' || c == '\b' || c == '\r';
}

Decoded DecodeAlt(char c) {
    int scan = AltScanFor(c);
    return scan != 0 ? Extended(2, scan) : Swallowed(2);
}

int PlainCode(unsigned char byte) {
    // Backspace, however the terminal sends it; a script's line end is Enter.
    if (byte == 127 || byte == dos::KeyBackspace) return dos::KeyBackspace;
    if (byte == '\r' || byte == '\n') return dos::KeyEnter;
    return byte;
}

}  // namespace

Decoded DecodeKey(std::string_view bytes, bool moreMayCome, size_t resumeAt) {
    unsigned char first = static_cast<unsigned char>(bytes[0]);
    // A NUL byte is Ctrl-@, which DOS gives as an extended key; a lone 0
    // would make the program take the next key for a scan code.
    if (first == 0) return Extended(1, dos::ScanCtrlAt);
    if (first >= 0x80) return DecodeUtf8(bytes, moreMayCome);
    if (first != dos::KeyEscape) return Plain(PlainCode(first));
    if (bytes.size() == 1) return moreMayCome ? NeedMore() : Plain(dos::KeyEscape);
    if (bytes[1] == '[') return DecodeCsi(bytes, moreMayCome, resumeAt);
    if (bytes[1] == 'O') return DecodeSs3(bytes, moreMayCome);
    if (bytes[1] == ']') return DecodeOsc(bytes, moreMayCome, resumeAt);
    if (FollowsAsAlt(bytes[1])) return DecodeAlt(bytes[1]);
    return Plain(dos::KeyEscape);
}

}  // namespace keys
