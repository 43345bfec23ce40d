// The built tool patching the built lister, as a user runs it: in the
// lister's directory, keys typed on standard input.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/extblock.h"
#include "tests/config/tool_test_util.h"

using namespace tooltest;

namespace {

// Runs the tool (`program`) in `dir` with `keys` on a pipe and no terminal
// (it draws nothing), its standard error into `errors`; its exit
// status.
int RunToolIn(const std::string& dir, const std::string& keys,
              const std::string& program = KOVACFG_BINARY,
              const std::string& errors = "/dev/null") {
    testkit::Detached run;
    run.command = {"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", program, errors};
    run.cwd = dir;
    run.input = keys;
    return testkit::RunDetached(run);
}

// Replaces the field of `length` bytes behind `marker`.
void PatchField(std::string& file, const char* marker, int offsetInField, const std::string& text) {
    size_t at = file.find(marker);
    ASSERT_NE(at, std::string::npos);
    file.replace(at + block::MarkerLength + static_cast<size_t>(offsetInField), text.size(), text);
}

TEST(RoundTrip, ToolPatchesBuiltListerOnlyInItsFields) {
    const std::string lister = ReadFile(KOVA_BINARY);
    // The suite depends on the lister's build: a lister missing, or one
    // without its block, is a broken build, never a case to pass over.
    ASSERT_FALSE(lister.empty()) << "the lister is not built: " << KOVA_BINARY;
    ASSERT_NE(lister.find(KORVALA_EXT_MARKER), std::string::npos) << "no extension field";
    ASSERT_NE(lister.find(KORVALA_CLR_MARKER), std::string::npos) << "no colour field";
    TempTree tree;
    const std::string dir = tree.root;
    ASSERT_FALSE(dir.empty());
    // A Linux lister has no ".exe"; the tool falls back to the bare name.
    const std::string path = dir + "/kova";
    std::filesystem::copy_file(KOVA_BINARY, path);

    // Slot 3 to colour 4, slot 16 gets "log", then save and quit.
    EXPECT_EQ(RunToolIn(dir, "1\r3\r4\r2\r16\rlog\r3\r"), 0);
    std::string expected = lister;
    PatchField(expected, KORVALA_CLR_MARKER, 0, "7ba4ff3e91625ddd7777788d");
    PatchField(expected, KORVALA_EXT_MARKER, 3 * 16, "LOG");
    const std::string patched = ReadFile(path);
    EXPECT_EQ(patched.size(), lister.size());
    EXPECT_TRUE(patched == expected) << "bytes outside the two fields changed";

    // Saving again with nothing changed leaves the file as it is.
    EXPECT_EQ(RunToolIn(dir, "3\r"), 0);
    EXPECT_TRUE(ReadFile(path) == patched);
    // Keys that run out end the tool without saving.
    EXPECT_EQ(RunToolIn(dir, "1\r3\r5\r"), 1);
    EXPECT_TRUE(ReadFile(path) == patched);
}

// An installed pair: the tool, run from a directory that holds no lister,
// patches the "kova" that stands beside it.
TEST(RoundTrip, ToolFindsTheListerBesideItselfFromAnyDirectory) {
    TempTree tree;
    const std::string root = tree.root;
    ASSERT_FALSE(root.empty());
    const std::string bin = root + "/bin";
    const std::string elsewhere = root + "/elsewhere";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(elsewhere);
    std::filesystem::copy_file(KOVACFG_BINARY, bin + "/kovacfg");
    const std::string errors = root + "/errors";

    EXPECT_EQ(RunToolIn(elsewhere, "3\r", bin + "/kovacfg", errors), 1);
    EXPECT_EQ(ReadFile(errors), "kovacfg: " + elsewhere + "/kova.exe: not found, nor " + elsewhere +
                                    "/kova, nor " + bin + "/kova\n");

    WriteFile(bin + "/kova", ListerFile());
    EXPECT_EQ(RunToolIn(elsewhere, "1\r3\r4\r3\r", bin + "/kovacfg", errors), 0);
    EXPECT_EQ(ReadFile(errors), "");
    EXPECT_EQ(ReadFile(bin + "/kova"), ListerFile(Block(ShippedExts, "7ba4ff3e91625ddd7777788d")));
}

}  // namespace
