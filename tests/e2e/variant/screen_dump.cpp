// Linked only into the end-to-end variants of the programs (kova_e2e,
// kovacfg_e2e): at the end of a run, the final screen model goes to the file
// KORVALA_SCREEN_DUMP names, for the tests to compare with what the terminal
// shows. The released programs have neither this code nor the variable.
// Format:
//   korvala-screen 80 ROWS
//   ROWS lines of 80 glyphs (UTF-8)
//   ROWS lines of 80 attributes, two hex digits each
//   X Y VISIBLE
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/cp437.h"
#include "platform/console/host.h"
#include "platform/console/screen.h"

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

void WriteScreenDump(const char* path) {
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) return;
    std::fprintf(file, "korvala-screen %d %d\n", screen::Columns, screen::Rows());
    for (int y = 1; y <= screen::Rows(); ++y) std::fprintf(file, "%s\n", GlyphRow(y).c_str());
    for (int y = 1; y <= screen::Rows(); ++y) std::fprintf(file, "%s\n", AttributeRow(y).c_str());
    std::fprintf(file, "%d %d %d\n", screen::CursorX(), screen::CursorY(),
                 screen::CursorVisible() ? 1 : 0);
    std::fclose(file);
}

void DumpIfAsked() {
    if (const char* path = std::getenv("KORVALA_SCREEN_DUMP")) WriteScreenDump(path);
}

// Before main: the real host, with the dump at the program's end.
[[maybe_unused]] const bool Installed = [] {
    host::Services services = host::Real();
    services.programEnded = DumpIfAsked;
    host::Install(services);
    return true;
}();

}  // namespace
