// The final screen as text, for the end-to-end tests to compare with what
// the terminal shows. Format:
//   korvala-screen 80 ROWS
//   ROWS lines of 80 glyphs (UTF-8)
//   ROWS lines of 80 attributes, two hex digits each
//   X Y VISIBLE
#include <cstdio>
#include <string>

#include "platform/console/console_internal.h"
#include "platform/console/cp437.h"
#include "platform/console/screen_model.h"

namespace console {

namespace {

std::string GlyphRow(int y) {
    std::string row;
    for (int x = 1; x <= screen::Columns; ++x) row += cp437::Glyph(screen::At(x, y).ch);
    return row;
}

std::string AttributeRow(int y) {
    std::string row;
    char hex[3];
    for (int x = 1; x <= screen::Columns; ++x) {
        std::snprintf(hex, sizeof hex, "%02x", screen::At(x, y).attr);
        row += hex;
    }
    return row;
}

}  // namespace

bool WriteScreenDump(const char* path) {
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) return false;
    std::fprintf(file, "korvala-screen %d %d\n", screen::Columns, screen::Rows());
    for (int y = 1; y <= screen::Rows(); ++y) std::fprintf(file, "%s\n", GlyphRow(y).c_str());
    for (int y = 1; y <= screen::Rows(); ++y) std::fprintf(file, "%s\n", AttributeRow(y).c_str());
    std::fprintf(file, "%d %d %d\n", screen::CursorX(), screen::CursorY(),
                 screen::CursorVisible() ? 1 : 0);
    return std::fclose(file) == 0;
}

}  // namespace console
