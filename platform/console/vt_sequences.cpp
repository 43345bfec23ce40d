// How the named sequences are built: DOS attributes as SGR colours, cursor
// moves and scroll regions with their numbers.
#include "platform/console/vt_sequences.h"

namespace vt {

// DOS orders blue, green, cyan, red...; ANSI orders red, green, yellow, blue...
int AnsiColour(int dosColour) {
    static const int Order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    int bright = (dosColour & 8) ? 60 : 0;
    return Order[dosColour & 7] + bright;
}

std::string SgrFor(unsigned char attribute, bool explicitColours) {
    int fg = attribute & 15;
    int bg = (attribute >> 4) & 7;
    bool blink = (attribute & 128) != 0;
    std::string sgr = "\x1b[0";
    if (explicitColours) {
        sgr +=
            ";" + std::to_string(30 + AnsiColour(fg)) + ";" + std::to_string(40 + AnsiColour(bg));
        return sgr + (blink ? ";5m" : "m");
    }
    if (fg == 15 && bg == 0)
        sgr += ";1";
    else if (!(fg == 7 && bg == 0))
        sgr += ";" + std::to_string(30 + AnsiColour(fg));
    if (bg != 0) sgr += ";" + std::to_string(40 + AnsiColour(bg));
    if (blink) sgr += ";5";
    return sgr + "m";
}

std::string SgrWithoutColour(unsigned char attribute) {
    std::string sgr = "\x1b[0";
    if ((attribute & 15) == 15) sgr += ";1";
    if ((attribute & 128) != 0) sgr += ";5";
    return sgr + "m";
}

std::string EraseCells(int count) {
    return "\x1b[" + std::to_string(count) + "X";
}

std::string CursorColour(const std::string& colour) {
    return "\x1b]12;" + colour + "\x1b\\";
}

std::string CursorTo(int x, int y) {
    return "\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "H";
}

std::string ScrollRegion(int top, int bottom) {
    return "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
}

}  // namespace vt
