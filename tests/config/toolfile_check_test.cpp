// The toolfile fuzz target's check against broken saves: it must pass what
// the tool really writes and reject each mutant, or the target would pass a
// broken product.
#include "tests/fuzz/toolfile_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "config/fileaccess.h"
#include "config/globals.h"
#include "tests/config/tool_test_util.h"
#include "tests/support/test_host.h"

using namespace tooltest;

namespace {

TEST(ToolfileFuzzCheck, PassesTheRealSaveAndRejectsBrokenOnes) {
    testhost::StartForTest(25, true);
    dos::SetProgramName("kovacfg");
    ResetToolGlobals();
    TempTree tree;
    WorkingDir inTree{tree.root};
    const std::string path = tree.root + "/kova.exe";
    const std::string before = ListerFile();
    WriteFile(path, before);
    // These two edits must describe the same changes made by hand below (slot 3's type to 4, slot
    // 16's extension to XYZ), or the real save could not pass SavedAsEdited.
    const std::uint8_t input[] = {3, 0xFF, 4, 0, 16, 'X', 'Y', 'Z'};
    const std::vector<toolcheck::Edit> edits = {toolcheck::EditOf(input),
                                                toolcheck::EditOf(input + 4)};
    // -1 from ExitStatusOf means the call returned without ending the program; the block must be
    // loaded into MyExt before anything is edited.
    ASSERT_EQ(ExitStatusOf(GetInfoFromFile), -1);
    MyExt[3].Type = 4;
    std::memcpy(MyExt[16].Ext, "XYZ", 4);
    CHANGE = 1;
    ASSERT_EQ(ExitStatusOf(SaveChanges), -1);
    const std::string saved = ReadFile(path);
    EXPECT_TRUE(toolcheck::SavedAsEdited(before, edits, saved));

    // Each offset points just past its marker, into that field's contents, so each mutant below
    // can damage one field of the real save.
    const size_t exts = saved.find(KORVALA_EXT_MARKER) + 11;
    const size_t clrs = saved.find(KORVALA_CLR_MARKER) + 11;
    struct Mutant {
        const char* name;
        std::function<void(std::string&)> breakIt;
    };
    const std::vector<Mutant> mutants = {
        {"every extension byte and colour digit zeroed",
         [&](std::string& f) {
             f.replace(exts, 69, 69, '\0');
             f.replace(clrs, 24, 24, '0');
         }},
        {"colours written in capitals", [&](std::string& f) { f[clrs + 1] = 'B'; }},
        {"the colour edit lost", [&](std::string& f) { f[clrs + 3] = 'c'; }},
        {"extensions shifted by one slot",
         [&](std::string& f) { f.replace(exts + 3, 66, before.substr(exts, 66)); }},
        {"the marker between the fields touched", [&](std::string& f) { f[exts + 70] = 'K'; }},
    };
    // Each mutant breaks a fresh copy of the save, so only its own damage is judged, and its name
    // labels any mutant that the check wrongly passes.
    for (const Mutant& m : mutants) {
        std::string broken = saved;
        m.breakIt(broken);
        EXPECT_FALSE(toolcheck::SavedAsEdited(before, edits, broken)) << m.name;
    }
    // The edits left in MyExt and CHANGE would otherwise carry over into later tests in this
    // process.
    ResetToolGlobals();
}

}  // namespace
