// The test terminal: just enough of a VT100 to play the console's output.
#include "tests/support/vt_screen.h"

#include <algorithm>
#include <cstdlib>

namespace testvt {

namespace {

size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

int Number(const std::string& text, int fallback) {
    return text.empty() ? fallback : std::atoi(text.c_str());
}

}  // namespace

Terminal::Terminal(int columnCount, int rowCount)
    : columns(columnCount),
      rows(rowCount),
      cells(static_cast<size_t>(rowCount), std::vector<Cell>(static_cast<size_t>(columnCount))) {}

std::string Terminal::Row(int row) const {
    std::string text;
    for (const Cell& cell : cells[static_cast<size_t>(row - 1)]) text += cell.glyph;
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

int Terminal::Background(int column, int row) const {
    return cells[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)].background;
}

std::vector<Terminal::Cell> Terminal::BlankRow() const {
    return std::vector<Cell>(static_cast<size_t>(columns), Blank());
}

// SGR: 0 and 49 the terminal's own background, 40..47 and 100..107 colours.
void Terminal::Colours(const std::string& parameters) {
    std::string rest = parameters + ";";
    for (size_t from = 0, semi; (semi = rest.find(';', from)) != std::string::npos;
         from = semi + 1) {
        int n = Number(rest.substr(from, semi - from), 0);
        if (n == 0 || n == 49) background = -1;
        if (n >= 40 && n <= 47) background = n - 40;
        if (n >= 100 && n <= 107) background = n - 100 + 8;
    }
}

void Terminal::Put(const std::string& glyph) {
    if (wrapPending && autowrap) {
        x = 1;
        Index();
    }
    wrapPending = false;
    cells[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)] = Cell{glyph, background};
    if (x < columns)
        ++x;
    else
        wrapPending = autowrap;
}

void Terminal::Index() {
    wrapPending = false;
    if (y != Bottom()) {
        if (y < rows) ++y;
        return;
    }
    for (int row = top; row < Bottom(); ++row)
        cells[static_cast<size_t>(row - 1)] = cells[static_cast<size_t>(row)];
    cells[static_cast<size_t>(Bottom() - 1)] = BlankRow();
}

void Terminal::ReverseIndex() {
    wrapPending = false;
    if (y != top) {
        if (y > 1) --y;
        return;
    }
    for (int row = Bottom(); row > top; --row)
        cells[static_cast<size_t>(row - 1)] = cells[static_cast<size_t>(row - 2)];
    cells[static_cast<size_t>(top - 1)] = BlankRow();
}

void Terminal::Control(const std::string& parameters, char final) {
    wrapPending = false;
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
            y = std::min(std::max(Number(first, 1), 1), rows);
            x = std::min(std::max(Number(second, 1), 1), columns);
            break;
        case 'J':
            for (auto& row : cells) row = BlankRow();
            break;
        case 'K':
            for (int column = x; column <= columns; ++column)
                cells[static_cast<size_t>(y - 1)][static_cast<size_t>(column - 1)] = Blank();
            break;
        case 'X':  // erase cells from the cursor, which stays
            for (int column = x; column <= std::min(columns, x + Number(first, 1) - 1); ++column)
                cells[static_cast<size_t>(y - 1)][static_cast<size_t>(column - 1)] = Blank();
            break;
        case 'm':
            Colours(parameters);
            break;
        case 'M':  // delete lines: those below in the region move up
        case 'L':  // insert lines: those below in the region move down
            if (y < top || y > Bottom()) break;
            for (int n = Number(first, 1); n > 0; --n) {
                auto row = cells.begin();
                if (final == 'M') {
                    cells.erase(row + (y - 1));
                    cells.insert(cells.begin() + (Bottom() - 1), BlankRow());
                } else {
                    cells.erase(row + (Bottom() - 1));
                    cells.insert(cells.begin() + (y - 1), BlankRow());
                }
            }
            x = 1;
            break;
        case 'r':
            top = Number(first, 1);
            bottom = second.empty() ? 0 : Number(second, rows);
            if (bottom >= rows) bottom = 0;
            x = 1;
            y = 1;
            break;
        default:  // anything else: no effect on the glyphs
            break;
    }
}

void Terminal::Play(const std::string& bytes) {
    int savedX = 1, savedY = 1;
    for (size_t i = 0; i < bytes.size();) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1b && i + 1 < bytes.size()) {
            char next = bytes[i + 1];
            if (next == '[') {
                size_t end = i + 2;
                while (end < bytes.size() && !(bytes[end] >= '@' && bytes[end] <= '~')) ++end;
                if (end >= bytes.size()) return;
                Control(bytes.substr(i + 2, end - i - 2), bytes[end]);
                i = end + 1;
                continue;
            }
            if (next == ']') {  // OSC, to BEL or ST: a question or a colour, nothing shown
                size_t end = bytes.find_first_of("\a\x1b", i + 2);
                if (end == std::string::npos) return;
                i = end + (bytes[end] == '\a' ? 1 : 2);
                continue;
            }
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
        ++i;
    }
}

}  // namespace testvt
