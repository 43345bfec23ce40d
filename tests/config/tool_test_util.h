// Helpers shared by the configuration tool's tests: scratch directories with
// made-up lister files, and running a piece of the tool until it ends.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/extblock.h"
#include "platform/console/program.h"
#include "platform/console/screen.h"
#include "tests/common/exit_status.h"
#include "tests/common/temp_tree.h"
#include "tests/common/working_dir.h"

namespace tooltest {

inline const std::string ShippedExts = KORVALA_SHIPPED_EXTS;
inline const std::string ShippedClrs = KORVALA_SHIPPED_CLRS;

// The block as the lister carries it, with the given field contents.
inline std::string Block(const std::string& exts = ShippedExts,
                         const std::string& clrs = ShippedClrs) {
    return std::string(KORVALA_EXT_MARKER) + exts + std::string(1, '\0') + KORVALA_CLR_MARKER +
           clrs + std::string(1, '\0');
}

// A lister-like file: code before the block and data behind it, both holding
// bytes that a careless writer could disturb.
inline std::string ListerFile(const std::string& block = Block()) {
    using namespace std::string_literals;
    std::string head =
        "\x7f"
        "ELF\x02\x01\x01\0\0 code KoRvA kOrV "s;
    std::string stamp = "VeRsIoN=Korvala Version 1.0a\r\nby the tests\r\n\0"s;
    std::string tail = "\0\0more data behind the block\xff\xfe"s;
    return head + stamp + block + tail;
}

using testkit::WorkingDir;

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return "";
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

inline bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

using testkit::ExitStatusOf;
using testkit::NoExit;
using testkit::TempTree;

// Row `y` from column `x` on, trailing blanks dropped.
inline std::string RowFrom(int y, int x = 1) {
    std::string row = screen::RowText(y).substr(static_cast<size_t>(x - 1));
    size_t end = row.find_last_not_of(' ');
    return end == std::string::npos ? "" : row.substr(0, end + 1);
}

// The foreground colour of every cell of `text` written at (x, y), or -1 when
// the cells do not hold that text or differ in colour.
inline int ColorOfText(int x, int y, const std::string& text) {
    int color = -1;
    for (size_t k = 0; k < text.size(); ++k) {
        screen::Cell cell = screen::At(x + static_cast<int>(k), y);
        if (cell.ch != static_cast<unsigned char>(text[k])) return -1;
        int fg = cell.attr & 15;
        if (k > 0 && fg != color) return -1;
        color = fg;
    }
    return color;
}

}  // namespace tooltest
