// The test terminal: just enough of a VT100 to play the console's output.
#include "tests/support/vt_screen.h"

#include <algorithm>
#include <cstdlib>

namespace testvt {

namespace {

// Takes a glyph's byte count from its UTF-8 lead byte: 0xE2 gives 3, and any byte under 0xC0 gives
// 1, so a lone continuation byte becomes a glyph of its own.
size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// An empty parameter takes `fallback`, but an explicit "0" stays 0. So "\x1b[H" homes to (1, 1),
// while "\x1b[0;0H" relies on the clamping in Control.
int Number(const std::string& text, int fallback) {
    return text.empty() ? fallback : std::atoi(text.c_str());
}

}  // namespace

// New cells hold a blank in the default Pen, not in Erased(), because no pen has been selected
// yet.
Terminal::Terminal(int columnCount, int rowCount)
    : columns(columnCount),
      rows(rowCount),
      glyphs(static_cast<size_t>(rowCount),
             std::vector<std::string>(static_cast<size_t>(columnCount), " ")),
      pens(static_cast<size_t>(rowCount), std::vector<Pen>(static_cast<size_t>(columnCount))) {}

// `row` counts from 1. The blanks take Erased(), so a cleared row keeps the background being drawn
// when it is cleared.
void Terminal::ClearRow(int row) {
    glyphs[static_cast<size_t>(row - 1)].assign(static_cast<size_t>(columns), " ");
    pens[static_cast<size_t>(row - 1)].assign(static_cast<size_t>(columns), Erased());
}

// SGR: the parameters this program's console sends, each alone or after 0.
void Terminal::Select(const std::string& parameters) {
    // Each ';'-separated number is applied in turn. "0;1;34" resets the pen, then sets bold, then
    // sets foreground 34. An empty piece counts as 0 and resets the pen. Numbers not listed are
    // ignored. On the last piece `end` is npos, and substr takes the rest of the string.
    size_t start = 0;
    for (;;) {
        size_t end = parameters.find(';', start);
        int n = Number(parameters.substr(start, end - start), 0);
        if (n == 0) pen = Pen{};
        if (n == 1) pen.bold = true;
        if (n == 5) pen.blink = true;
        if (n == 22) pen.bold = false;
        if (n == 25) pen.blink = false;
        if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) pen.fg = n;
        if (n == 39) pen.fg = -1;
        if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) pen.bg = n;
        if (n == 49) pen.bg = -1;
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// Both ends are inclusive columns from 1 on row y. Callers keep `to` within `columns`.
void Terminal::EraseCells(int from, int to) {
    for (int column = from; column <= to; ++column) {
        glyphs[static_cast<size_t>(y - 1)][static_cast<size_t>(column - 1)] = " ";
        pens[static_cast<size_t>(y - 1)][static_cast<size_t>(column - 1)] = Erased();
    }
}

// Maps an SGR background to a colour index: 44 gives 4, and 104 gives 12. The default (-1) or any
// other number gives -1.
int Terminal::Background(int column, int row) const {
    int bg = pens[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)].bg;
    if (bg >= 40 && bg <= 47) return bg - 40;
    if (bg >= 100 && bg <= 107) return bg - 100 + 8;
    return -1;
}

// For an all-blank row, find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole text
// is erased and "" is returned.
std::string Terminal::Row(int row) const {
    std::string text;
    for (const std::string& glyph : glyphs[static_cast<size_t>(row - 1)]) text += glyph;
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Wrapping is deferred. A glyph in the last column leaves x there and only marks a wrap. The next
// glyph then moves to column 1 of the next line through Index, scrolling if that line is the
// region's bottom. With autowrap off, later glyphs overwrite the last column.
void Terminal::Put(const std::string& glyph) {
    if (wrapPending && autowrap) {
        x = 1;
        Index();
    }
    wrapPending = false;
    glyphs[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)] = glyph;
    pens[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)] = pen;
    if (x < columns)
        ++x;
    else
        wrapPending = autowrap;
}

// Below or above the region, the cursor only moves down and stops at the last row. At the region's
// bottom, rows top..Bottom() shift up one, and a blank row appears at Bottom().
void Terminal::Index() {
    wrapPending = false;
    if (y != Bottom()) {
        if (y < rows) ++y;
        return;
    }
    for (int row = top; row < Bottom(); ++row) {
        glyphs[static_cast<size_t>(row - 1)] = glyphs[static_cast<size_t>(row)];
        pens[static_cast<size_t>(row - 1)] = pens[static_cast<size_t>(row)];
    }
    ClearRow(Bottom());
}

// This mirrors Index: at the region's top, rows shift down, and a blank row appears at `top`.
void Terminal::ReverseIndex() {
    wrapPending = false;
    if (y != top) {
        if (y > 1) --y;
        return;
    }
    for (int row = Bottom(); row > top; --row) {
        glyphs[static_cast<size_t>(row - 1)] = glyphs[static_cast<size_t>(row - 2)];
        pens[static_cast<size_t>(row - 1)] = pens[static_cast<size_t>(row - 2)];
    }
    ClearRow(top);
}

void Terminal::Control(const std::string& parameters, char final) {
    wrapPending = false;
    // Only "?7" and "?25" are recognised, exactly. Final 'h' turns them on, and any other final
    // turns them off.
    if (!parameters.empty() && parameters[0] == '?') {
        bool on = final == 'h';
        if (parameters == "?7") autowrap = on;
        if (parameters == "?25") cursorVisible = on;
        return;
    }
    size_t semicolon = parameters.find(';');
    std::string first = parameters.substr(0, semicolon);
    std::string second = semicolon == std::string::npos ? "" : parameters.substr(semicolon + 1);
    switch (final) {
        case 'H':
            // Both coordinates are clamped. On 80x24, "0;200" puts the cursor at row 1, column 80.
            y = std::min(std::max(Number(first, 1), 1), rows);
            x = std::min(std::max(Number(second, 1), 1), columns);
            break;
        case 'J':
            for (int row = 1; row <= rows; ++row) ClearRow(row);
            break;
        case 'K':
            EraseCells(x, columns);
            break;
        case 'X':  // erase cells from the cursor, which stays
            // On 80 columns, with x = 78, "5X" erases columns 78..80.
            EraseCells(x, std::min(columns, x + Number(first, 1) - 1));
            break;
        case 'M':  // delete lines: those below in the region move up
        case 'L':  // insert lines: those below in the region move down
            // Each step removes one row and inserts an empty one at the other end of the region,
            // so rows outside the region stay put. ClearRow then fills the inserted row with
            // erased cells.
            if (y < top || y > Bottom()) break;
            for (int n = Number(first, 1); n > 0; --n) {
                if (final == 'M') {
                    glyphs.erase(glyphs.begin() + (y - 1));
                    pens.erase(pens.begin() + (y - 1));
                    glyphs.insert(glyphs.begin() + (Bottom() - 1),
                                  std::vector<std::string>(static_cast<size_t>(columns)));
                    pens.insert(pens.begin() + (Bottom() - 1), std::vector<Pen>());
                    ClearRow(Bottom());
                } else {
                    glyphs.erase(glyphs.begin() + (Bottom() - 1));
                    pens.erase(pens.begin() + (Bottom() - 1));
                    glyphs.insert(glyphs.begin() + (y - 1),
                                  std::vector<std::string>(static_cast<size_t>(columns)));
                    pens.insert(pens.begin() + (y - 1), std::vector<Pen>());
                    ClearRow(y);
                }
            }
            x = 1;
            break;
        case 'r':
            // A bottom at or beyond `rows` is stored as 0, meaning the last row. Setting a region
            // homes the cursor.
            top = Number(first, 1);
            bottom = second.empty() ? 0 : Number(second, rows);
            if (bottom >= rows) bottom = 0;
            x = 1;
            y = 1;
            break;
        case 'm':
            Select(parameters);
            break;
        default:  // anything else: no effect on the cells
            break;
    }
}

void Terminal::Play(const std::string& bytes) {
    // The saved cursor lives only for this call. An ESC 8 with no ESC 7 earlier in the same bytes
    // restores (1, 1).
    int savedX = 1, savedY = 1;
    for (size_t i = 0; i < bytes.size();) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1b && i + 1 < bytes.size()) {
            char next = bytes[i + 1];
            if (next == '[') {
                size_t end = i + 2;
                while (end < bytes.size() && !(bytes[end] >= '@' && bytes[end] <= '~')) ++end;
                // A CSI or OSC still open at the end of `bytes` ends the play; nothing is kept for
                // the next call.
                if (end >= bytes.size()) return;
                Control(bytes.substr(i + 2, end - i - 2), bytes[end]);
                i = end + 1;
                continue;
            }
            if (next == ']') {  // OSC, to BEL or ST: a question or a colour, nothing shown
                size_t end = bytes.find_first_of("\a\x1b", i + 2);
                if (end == std::string::npos) return;
                // BEL ends the OSC in one byte. An ESC is taken as a two-byte ST.
                i = end + (bytes[end] == '\a' ? 1 : 2);
                continue;
            }
            // Other escapes are consumed as two bytes whether or not they are known. A final lone
            // ESC falls through as a control byte and is skipped.
            if (next == 'D') Index();
            if (next == 'M') ReverseIndex();
            if (next == '7') {
                savedX = x;
                savedY = y;
            }
            if (next == '8') {
                x = savedX;
                y = savedY;
            }
            i += 2;
            continue;
        }
        if (c == '\r') {
            x = 1;
            wrapPending = false;
        } else if (c == '\n') {
            Index();
        } else if (c == '\b') {
            if (x > 1) --x;
            wrapPending = false;
        } else if (c >= 0x20) {
            size_t length = Utf8Length(c);
            Put(bytes.substr(i, length));
            i += length;
            continue;
        }
        // Control bytes other than CR, LF and BS, such as BEL or tab, move nothing.
        ++i;
    }
}

}  // namespace testvt
