// Shared set-up for lister tests: a fresh console model and fresh globals,
// made-up find records, and runs of the real program body.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lister/colortable.h"
#include "lister/entrylist.h"
#include "lister/globals.h"
#include "lister/kova.h"
#include "platform/console/console.h"
#include "platform/dosfs/dosfs.h"
#include "platform/console/program.h"
#include "platform/console/screen.h"

namespace testing_lister {

inline void FreshLister(int rows = 25, bool stdoutIsScreen = false) {
    ResetListerGlobals();
    screen::StartForTest(rows, stdoutIsScreen);
    ScreenRows = static_cast<std::int16_t>(rows - 1);
    LoadExtTable();
}

inline std::uint16_t DosDate(int year, int month, int day) {
    return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

inline std::uint16_t DosTime(int hour, int minute, int second = 0) {
    return static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

inline dos::ffblk Found(const char* name, std::int64_t size = 0, unsigned char attrib = dos::FA_ARCH,
                        std::uint16_t date = DosDate(1994, 7, 4),
                        std::uint16_t time = DosTime(13, 5)) {
    dos::ffblk f{};
    std::snprintf(f.ff_name, sizeof f.ff_name, "%s", name);
    f.ff_fsize = size;
    f.ff_attrib = attrib;
    f.ff_fdate = date;
    f.ff_ftime = time;
    return f;
}

inline void AddAll(const std::vector<dos::ffblk>& entries) {
    for (const auto& e : entries) AddEntry(&e);
    SortEntryList();
}

// The names of the list in its order ("-" for a filler).
inline std::vector<std::string> ListNames() {
    std::vector<std::string> names;
    for (const FileEntry* e = ListHead; e != nullptr; e = e->Next) {
        if (e->Color == ColorFiller) {
            names.push_back("-");
        } else {
            std::string n = e->Name;
            if (e->Extension[0] != '\0') n += std::string(".") + e->Extension;
            names.push_back(n);
        }
    }
    return names;
}

// Runs `body` and returns the status it ends with: its return value, or the
// status of a dos::ProgramExit.
template <typename Body>
int StatusOf(Body body) {
    try {
        body();
        return 0;
    } catch (const dos::ProgramEnd& end) {
        return end.status;
    }
}

inline int RunKova(std::vector<std::string> args) {
    std::vector<char*> argv;
    static char name[] = "kova";
    argv.push_back(name);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    try {
        return KovaMain(static_cast<int>(args.size() + 1), argv.data());
    } catch (const dos::ProgramEnd& end) {
        return end.status;
    }
}

// Row y of the screen model with trailing blanks removed.
inline std::string Trimmed(int y) {
    std::string row = screen::RowText(y);
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

}  // namespace testing_lister

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace testing_lister {

// A temporary directory with an 8.3 name of its own, removed at the end.
struct TempTree {
    std::string root;
    TempTree() {
        char pattern[] = "/tmp/kXXXXXX";
        root = mkdtemp(pattern);
    }
    ~TempTree() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // A file of `size` bytes written at the given local time.
    void File(const std::string& name, std::int64_t size = 0, int year = 1994, int month = 7,
              int day = 4, int hour = 13, int minute = 5) const {
        std::string path = root + "/" + name;
        std::ofstream(path) << std::string(static_cast<size_t>(size), 'x');
        Touch(path, year, month, day, hour, minute);
    }
    void Dir(const std::string& name, int year = 1994, int month = 7, int day = 4) const {
        std::string path = root + "/" + name;
        mkdir(path.c_str(), 0755);
        Touch(path, year, month, day, 13, 5);
    }
    static void Touch(const std::string& path, int year, int month, int day, int hour,
                      int minute) {
        std::tm when{};
        when.tm_year = year - 1900;
        when.tm_mon = month - 1;
        when.tm_mday = day;
        when.tm_hour = hour;
        when.tm_min = minute;
        when.tm_isdst = -1;
        timespec times[2];
        times[0].tv_sec = times[1].tv_sec = std::mktime(&when);
        times[0].tv_nsec = times[1].tv_nsec = 0;
        utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    // The directory as the lister shows it: "C:\TMP\KAB12CD".
    std::string DosPath() const {
        std::string dosPath = "C:";
        for (char c : root) dosPath += c == '/' ? '\\' : static_cast<char>(std::toupper(c));
        return dosPath;
    }
};

// Sets or clears KOVA for one test.
inline void SetKova(const char* value) {
    if (value) {
        setenv("KOVA", value, 1);
    } else {
        unsetenv("KOVA");
    }
}

}  // namespace testing_lister
