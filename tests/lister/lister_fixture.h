// Shared set-up for lister tests: a fresh console model and fresh globals,
// made-up find records, and runs of the real program body.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lister/colortable.h"
#include "lister/entrylist.h"
#include "lister/globals.h"
#include "lister/kova.h"
#include "lister/options.h"
#include "platform/console/console.h"
#include "platform/console/program.h"
#include "platform/console/screen.h"
#include "platform/dosfs/dosfs.h"
#include "tests/common/dos_time.h"
#include "tests/common/exit_status.h"
#include "tests/common/temp_tree.h"
#include "tests/support/test_host.h"

namespace testing_lister {

using testkit::DosDate;
using testkit::DosTime;
using testkit::ExitStatusOf;
using testkit::NoExit;
using testkit::TempTree;

inline void FreshLister(int rows = 25, bool stdoutIsScreen = false) {
    ResetListerGlobals();
    testhost::StartForTest(rows, stdoutIsScreen);
    ScreenRows = static_cast<std::int16_t>(rows - 1);
    LoadExtTable();
}

inline dos::ffblk Found(const char* name, std::int64_t size = 0,
                        unsigned char attrib = dos::FA_ARCH,
                        std::uint16_t date = DosDate(1994, 7, 4),
                        std::uint16_t time = DosTime(13, 5)) {
    dos::ffblk f{};
    // A name past the record's 12 places is cut. Copied by length: GCC warns
    // of a formatted copy that may cut (format-truncation) once optimising.
    size_t length = std::min(std::strlen(name), sizeof f.ff_name - 1);
    std::memcpy(f.ff_name, name, length);
    f.ff_name[length] = '\0';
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

// Calls `entry` with the arguments as a command line after the program's
// name: its exit status, whether it returned it or ended through
// dos::ProgramExit.
template <typename Entry>
int RunWithArguments(Entry entry, std::vector<std::string> args) {
    std::vector<char*> argv;
    static char name[] = "kova";
    argv.push_back(name);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int returned = testkit::NoExit;
    int exited = testkit::ExitStatusOf(
        [&] { returned = entry(static_cast<int>(args.size() + 1), argv.data()); });
    return exited != testkit::NoExit ? exited : returned;
}

// The program run with `args`.
inline int RunKova(std::vector<std::string> args) {
    return RunWithArguments(KovaMain, args);
}
// The options read from `args` (and KOVA), nothing else done.
inline int ReadOptionsOf(std::vector<std::string> args) {
    return RunWithArguments(ReadOptions, args);
}

// Row y of the screen model with trailing blanks removed.
inline std::string Trimmed(int y) {
    std::string row = screen::RowText(y);
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

// Sets or clears KOVA for one test.
inline void SetKova(const char* value) {
    if (value) {
        setenv("KOVA", value, 1);
    } else {
        unsetenv("KOVA");
    }
}

}  // namespace testing_lister
