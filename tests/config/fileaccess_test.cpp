// Loading the colour block out of the lister's file and patching it in place.
#include "config/fileaccess.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "config/globals.h"
#include "config/screen.h"
#include "platform/console/console.h"
#include "platform/console/screen.h"
#include "tests/config/tool_test_util.h"
#include "tests/support/test_host.h"

using namespace std::string_literals;
using namespace tooltest;

namespace {

// The two refusals as the tool shows them: a file that cannot be opened on row 2, and a file
// without a usable block on row 1.
const std::string CantOpenRow2 = "Can't Open KOVA.EXE";
const std::string NotValidRow1 = "Error: KOVA.EXE is not valid";

// Each test runs in its own scratch tree, with the working directory inside it, where the tool
// looks for kova.exe. Members are built in order, the tree first and then the guard that enters
// it, so the guard is undone before the tree is removed.
class ToolFile : public ::testing::Test {
  protected:
    // Every standard error message checked below starts with this program name. A tree that could
    // not be made ends the test here.
    void SetUp() override {
        testhost::StartForTest(25, true);
        dos::SetProgramName("kovacfg");
        ResetToolGlobals();
        ASSERT_FALSE(dir.empty());
    }
    // Resets the tool's globals again, so nothing this test set is left for the next.
    void TearDown() override { ResetToolGlobals(); }
    // Loading must return with status -1. On a refusal, row 1 is printed, where a malformed file's
    // message appears.
    void Load(const std::string& bytes) {
        WriteFile(path, bytes);
        ASSERT_EQ(ExitStatusOf(GetInfoFromFile), -1) << RowFrom(1);
    }
    TempTree tree;
    WorkingDir inTree{tree.root};
    std::string dir = tree.root;
    std::string path = dir + "/kova.exe";
};

// ---------------------------------------------------------------- loading

TEST_F(ToolFile, LoadsShippedBlockWithEmptyDirectorySlot) {
    Load(ListerFile());
    // Slot 0 and slots 16 to 22 are three blanks in the shipped block. Slot 23's text begins at
    // the zero that ends the extension field, so it is empty.
    EXPECT_STREQ(MyExt[0].Ext, "   ");
    EXPECT_STREQ(MyExt[1].Ext, "EXE");
    EXPECT_STREQ(MyExt[8].Ext, "C  ");
    EXPECT_STREQ(MyExt[15].Ext, "PCX");
    EXPECT_STREQ(MyExt[22].Ext, "   ");
    EXPECT_STREQ(MyExt[23].Ext, "");
    const int expected[24] = {7, 11, 10, 12, 15, 15, 3, 14, 9, 1, 6, 2,
                              5, 13, 13, 13, 7,  7,  7, 7,  7, 8, 8, 13};
    for (int i = 0; i < 24; ++i) EXPECT_EQ(MyExt[i].Type, expected[i]) << "slot " << i;
    // Loading alone leaves CHANGE at 0.
    EXPECT_EQ(CHANGE, 0);
}

// Each marker comes right after a false start made of its own letters, which the search must fall
// back from without losing the real marker. The digits then show the colours were read from the
// right place: slot 0 gets 1, slot 15 gets 0 and slot 23 gets 8.
TEST_F(ToolFile, FindsMarkersPrecededByTheirOwnFirstLetters) {
    std::string block = Block(ShippedExts, "123456789abcdef012345678");
    block.insert(block.find(KORVALA_CLR_MARKER), "kOrVaL");
    Load(ListerFile("KoRKoRvAl" + block));
    EXPECT_STREQ(MyExt[1].Ext, "EXE");
    EXPECT_EQ(MyExt[0].Type, 1);
    EXPECT_EQ(MyExt[15].Type, 0);
    EXPECT_EQ(MyExt[23].Type, 8);
}

// Upper- and lower-case digits load alike; G and + are not hex digits and load as 0.
TEST_F(ToolFile, DigitsOfEitherCaseLoadAlikeAndNonHexLoadsAsZero) {
    Load(ListerFile(Block(ShippedExts, "aBcDeF0123456789AbCdEfG+")));
    const int expected[24] = {10, 11, 12, 13, 14, 15, 0,  1,  2,  3,  4, 5,
                              6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 0, 0};
    for (int i = 0; i < 24; ++i) EXPECT_EQ(MyExt[i].Type, expected[i]) << "slot " << i;
}

// Only kova exists here, and every slot's digit is 5.
TEST_F(ToolFile, OpensBareNameWhenThereIsNoDotExe) {
    WriteFile(dir + "/kova", ListerFile(Block(ShippedExts, std::string(24, '5'))));
    ASSERT_EQ(ExitStatusOf(GetInfoFromFile), -1) << RowFrom(1);
    EXPECT_EQ(MyExt[0].Type, 5);
}

// With both names present, kova.exe is the one read, so slot 0 shows its 6 rather than kova's 5.
TEST_F(ToolFile, PrefersDotExeOverBareName) {
    WriteFile(dir + "/kova", ListerFile(Block(ShippedExts, std::string(24, '5'))));
    Load(ListerFile(Block(ShippedExts, std::string(24, '6'))));
    EXPECT_EQ(MyExt[0].Type, 6);
}

struct LoadFailure {
    const char* name;
    std::string bytes;  // contents of kova.exe; none at all when empty
    int row;
    std::string text;
};

// Each failure ends the program with status 1 and shows its message in colour 12, and loading
// never writes the file. The field is 69 bytes and its zero one more, so a file ending 71 bytes
// behind the extension marker holds only the first byte of the colour marker. Likewise 23 of the
// 24 colour digits are not enough.
TEST_F(ToolFile, RefusesMissingOrTruncatedFileWithStatusOne) {
    const std::string ext = KORVALA_EXT_MARKER;
    const std::string clr = KORVALA_CLR_MARKER;
    const std::string fullExt = ext + ShippedExts + "\0"s + clr;
    const std::vector<LoadFailure> cases = {
        {"no file", "", 2, CantOpenRow2},
        {"no extension marker", ListerFile(clr + ShippedClrs + "\0"s), 1, NotValidRow1},
        {"no colour marker", ListerFile(ext + ShippedExts + "\0"s), 1, NotValidRow1},
        {"ends right after extension marker", "head" + ext, 1, NotValidRow1},
        {"ends 71 bytes behind extension marker", "head" + fullExt.substr(0, 11 + 71), 1,
         NotValidRow1},
        {"ends right after colour marker", fullExt, 1, NotValidRow1},
        {"ends 23 bytes behind colour marker", fullExt + ShippedClrs.substr(0, 23), 1,
         NotValidRow1},
    };
    for (const LoadFailure& c : cases) {
        // A fresh screen for each case. The old file is removed so the first case finds nothing at
        // all.
        testhost::StartForTest(25, true);
        std::remove(path.c_str());
        if (!c.bytes.empty()) WriteFile(path, c.bytes);
        EXPECT_EQ(ExitStatusOf(GetInfoFromFile), 1) << c.name;
        EXPECT_EQ(RowFrom(c.row), c.text) << c.name;
        EXPECT_EQ(ColorOfText(1, c.row, c.text), 12) << c.name;
        if (!c.bytes.empty()) {
            EXPECT_EQ(ReadFile(path), c.bytes) << c.name;
        }
    }
}

// ---------------------------------------------------------------- host files

struct HostFileCase {
    const char* name;
    std::function<void(const std::string& dir)> lay;  // what the directory holds
    std::string refused;                              // the name refused, in `dir`
    std::string reason;                               // as standard error gives it
};

// The first name that exists is the lister's file. A FIFO would block the
// open and a device such as /dev/zero would be searched forever, so anything
// but a regular file is refused, and the next name is not tried instead.
TEST_F(ToolFile, RefusesAnythingButARegularFileAndSaysWhyOnStandardError) {
    const std::string lister = ListerFile();
    const std::vector<HostFileCase> cases = {
        {"FIFO named kova.exe beside a good kova",
         [&](const std::string& d) {
             mkfifo((d + "/kova.exe").c_str(), 0644);
             WriteFile(d + "/kova", lister);
         },
         "kova.exe", "not a regular file"},
        {"FIFO named kova", [](const std::string& d) { mkfifo((d + "/kova").c_str(), 0644); },
         "kova", "not a regular file"},
        {"link to /dev/zero",
         [](const std::string& d) { (void)!symlink("/dev/zero", (d + "/kova").c_str()); }, "kova",
         "not a regular file"},
        {"directory named kova.exe beside a good kova",
         [&](const std::string& d) {
             mkdir((d + "/kova.exe").c_str(), 0755);
             WriteFile(d + "/kova", lister);
         },
         "kova.exe", "not a regular file"},
    };
    for (const HostFileCase& c : cases) {
        testhost::StartForTest(25, true);
        // Each case lays out and enters its own scratch directory, so a FIFO or directory from one
        // case never stands beside the next. The message names the path in that directory, not the
        // fixture's.
        TempTree scratch;
        const std::string here = scratch.root;
        WorkingDir inScratch(here);
        c.lay(here);
        // Drains what standard error already held, so the second take holds only this load's
        // message.
        testhost::TakeStderr();
        EXPECT_EQ(ExitStatusOf(GetInfoFromFile), 1) << c.name;
        EXPECT_EQ(testhost::TakeStderr(),
                  "kovacfg: " + here + "/" + c.refused + ": " + c.reason + "\n")
            << c.name;
        EXPECT_EQ(RowFrom(2), CantOpenRow2) << c.name;
    }
}

// A link to nothing counts as no file at all. Unlike a FIFO, it does not stop the search, and kova
// is read instead.
TEST_F(ToolFile, DanglingLinkIsNoFileAndTheNextNameIsOpened) {
    ASSERT_EQ(symlink("nowhere", path.c_str()), 0);
    WriteFile(dir + "/kova", ListerFile(Block(ShippedExts, std::string(24, '5'))));
    ASSERT_EQ(ExitStatusOf(GetInfoFromFile), -1) << RowFrom(1);
    EXPECT_EQ(MyExt[0].Type, 5);
}

// Three failures, each naming the host path. A missing file names both names tried, and only the
// start of that message is checked. A file without the extension marker names that marker. A save
// into a file its owner may not write says so.
TEST_F(ToolFile, EachFailureNamesTheHostFileOnStandardError) {
    testhost::TakeStderr();
    EXPECT_EQ(ExitStatusOf(GetInfoFromFile), 1);
    std::string missing = testhost::TakeStderr();
    EXPECT_EQ(missing.rfind("kovacfg: " + path + ": not found, nor " + dir + "/kova", 0), 0u)
        << missing;

    WriteFile(path, ListerFile(KORVALA_CLR_MARKER + ShippedClrs + "\0"s));
    testhost::TakeStderr();
    EXPECT_EQ(ExitStatusOf(GetInfoFromFile), 1);
    EXPECT_EQ(testhost::TakeStderr(), "kovacfg: " + path + ": no KoRvAlAeXt= marker\n");

    Load(ListerFile());
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // Saving touches the file only when CHANGE is set.
    CHANGE = 1;
    testhost::TakeStderr();
    EXPECT_EQ(ExitStatusOf(SaveChanges), 1);
    EXPECT_EQ(testhost::TakeStderr(),
              "kovacfg: " + path + ": read-only (its owner may not write it)\n");
}

// ---------------------------------------------------------------- saving

TEST_F(ToolFile, SaveWithoutChangeNeverOpensTheFile) {
    // The file is removed after loading. With no change made, saving must return without creating
    // either name.
    Load(ListerFile());
    std::remove(path.c_str());
    EXPECT_EQ(ExitStatusOf(SaveChanges), -1) << RowFrom(2);
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(Exists(dir + "/kova"));
}

// Slot 3's colour goes from c to 4 and slot 16 gets a text. The saved file is the original with
// only those field bytes replaced, and every digit is written back in lower case.
TEST_F(ToolFile, SavedFileDiffersOnlyInFieldBytesWithLowerCaseDigits) {
    const std::string before = ListerFile();
    Load(before);
    MyExt[3].Type = 4;
    std::memcpy(MyExt[16].Ext, "XY ", 4);
    CHANGE = 1;
    ASSERT_EQ(ExitStatusOf(SaveChanges), -1) << RowFrom(2);
    std::string expected = before;
    // Each marker is 11 bytes and its field starts right behind it. Slot 16 sits 48 bytes into the
    // extension field.
    size_t ext = expected.find(KORVALA_EXT_MARKER) + 11;
    expected.replace(ext + 3 * 16, 3, "XY ");
    size_t clr = expected.find(KORVALA_CLR_MARKER) + 11;
    expected.replace(clr, 24, "7ba4ff3e91625ddd7777788d");
    EXPECT_EQ(ReadFile(path), expected);
}

// The G that loaded as 0 is written back as the digit 0 although that slot was never edited, since
// a save rewrites all 24 digits.
TEST_F(ToolFile, NonHexDigitIsSavedAsZero) {
    Load(ListerFile(Block(ShippedExts, "G" + ShippedClrs.substr(1))));
    CHANGE = 1;
    ASSERT_EQ(ExitStatusOf(SaveChanges), -1);
    EXPECT_EQ(ReadFile(path), ListerFile(Block(ShippedExts, "0bacff3e91625ddd7777788d")));
}

// Slot 5 holds a zero between D and C, and slot 16 holds three zeros. After a save that changes
// only slot 1's colour to 1, every extension byte stays where it was, the C behind the zero
// included.
TEST_F(ToolFile, ZeroByteInsideExtensionsIsWrittenBackWithoutShifting) {
    std::string exts = ShippedExts;
    exts.replace(3 * 5, 3, "D\0C"s);
    exts.replace(3 * 16, 3, "\0\0\0"s);
    const std::string before = ListerFile(Block(exts));
    Load(before);
    EXPECT_STREQ(MyExt[5].Ext, "D");
    MyExt[1].Type = 1;
    CHANGE = 1;
    ASSERT_EQ(ExitStatusOf(SaveChanges), -1);
    EXPECT_EQ(ReadFile(path), ListerFile(Block(exts, "71acff3e91625ddd7777788d")));
}

// Reading needs no write permission, so loading succeeds. The save is refused with status 1, and
// the file stays byte for byte as it was.
TEST_F(ToolFile, ReadOnlyFileLoadsButRefusesSave) {
    const std::string before = ListerFile();
    Load(before);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    MyExt[1].Type = 1;
    CHANGE = 1;
    EXPECT_EQ(ExitStatusOf(SaveChanges), 1);
    EXPECT_EQ(RowFrom(2), CantOpenRow2);
    EXPECT_EQ(ColorOfText(1, 2, CantOpenRow2), 12);
    EXPECT_EQ(ReadFile(path), before);
}

// The refusal scrolls up over the read-only notice on the bottom row: the
// row it writes on holds its words alone, not the notice's tail behind them.
TEST_F(ToolFile, RefusalOverTheBottomRowNoticeIsReadWhole) {
    // The notice is drawn on the bottom row and a choice is typed on row 23 above it. After the
    // refusal, rows 23 and 24 hold its two messages alone and row 25 is empty.
    Load(ListerFile());
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    DrawReadOnlyNotice();
    dos::gotoxy(1, 23);
    dos::cprintf("  Your Choice->3");
    CHANGE = 1;
    EXPECT_EQ(ExitStatusOf(SaveChanges), 1);
    EXPECT_EQ(RowFrom(23), CantOpenRow2);
    EXPECT_EQ(RowFrom(24), "Program Can't Continue.");
    EXPECT_EQ(RowFrom(25), "");
}

// Between load and save, the file is cut 10 digits into the colour field. The save checks the file
// again, refuses it as not valid, and leaves it at the shortened length rather than writing the
// missing digits past its end.
TEST_F(ToolFile, SaveRefusesFileShortenedSinceLoadingWithoutGrowingIt) {
    Load(ListerFile());
    const std::string shortened =
        ListerFile().substr(0, ListerFile().find(KORVALA_CLR_MARKER) + 11 + 10);
    WriteFile(path, shortened);
    MyExt[1].Type = 1;
    CHANGE = 1;
    EXPECT_EQ(ExitStatusOf(SaveChanges), 1);
    EXPECT_EQ(RowFrom(1), NotValidRow1);
    EXPECT_EQ(ReadFile(path), shortened);
}

// The colour marker is overwritten in place, 81 bytes into the block, with text that is not the
// marker. The save finds no colour marker and stops before writing anything.
TEST_F(ToolFile, SaveWithoutColourMarkerFailsBeforeWriting) {
    Load(ListerFile());
    const std::string noColour =
        ListerFile(Block(ShippedExts, ShippedClrs).replace(81, 11, "kOrVaLaClR-"));
    WriteFile(path, noColour);
    CHANGE = 1;
    EXPECT_EQ(ExitStatusOf(SaveChanges), 1);
    EXPECT_EQ(RowFrom(1), NotValidRow1);
    EXPECT_EQ(ReadFile(path), noColour);
}

struct CraftedCase {
    const char* name;
    std::string bytes;
};

// Saving writes behind the first occurrence of each marker. In a file where
// one marker first turns up inside the other's field, that write would land
// on the other marker; so the block must stand as the lister holds it, the
// colour marker 81 bytes after the start of the extension marker.
TEST_F(ToolFile, SaveRefusesBlockOutOfShapeAndLeavesTheFileAlone) {
    // Four blocks that load but may not be saved. In the first, a colour marker sits at offset 9
    // of the extension field. In the second, a stray colour marker and extension marker stand
    // ahead of the real block. In the third, one zero pushes the colour marker to 82 bytes behind
    // the extension marker. In the fourth, the two blocks come in reverse order.
    std::string colourInExts = ShippedExts;
    colourInExts.replace(9, 11, KORVALA_CLR_MARKER);
    std::string extInColours =
        KORVALA_CLR_MARKER + std::string(KORVALA_EXT_MARKER) + "0123456789abc" + "\0"s;
    std::string gap = Block();
    gap.insert(block::ClrMarkerOffset, "\0"s);
    const std::vector<CraftedCase> cases = {
        {"colour marker inside the extension field", ListerFile(Block(colourInExts))},
        {"extension marker inside the colour field", ListerFile(extInColours + Block())},
        {"a byte between the zero and the colour marker", ListerFile(gap)},
        {"colour block before the extension block",
         ListerFile(KORVALA_CLR_MARKER + ShippedClrs + "\0"s + KORVALA_EXT_MARKER + ShippedExts +
                    "\0"s)},
    };
    for (const CraftedCase& c : cases) {
        testhost::StartForTest(25, true);
        ResetToolGlobals();
        // Loading still succeeds for each of them; only the save checks the layout.
        Load(c.bytes);
        MyExt[1].Type = 1;
        std::memcpy(MyExt[16].Ext, "XY ", 4);
        CHANGE = 1;
        testhost::TakeStderr();
        EXPECT_EQ(ExitStatusOf(SaveChanges), 1) << c.name;
        EXPECT_EQ(testhost::TakeStderr(),
                  "kovacfg: " + path + ": the colour block is out of shape; left unchanged\n")
            << c.name;
        EXPECT_EQ(RowFrom(1), NotValidRow1) << c.name;
        // Neither slot 1's new colour nor slot 16's new text reaches the file.
        EXPECT_TRUE(ReadFile(path) == c.bytes) << c.name;
    }
}

TEST_F(ToolFile, FailedWriteIsReportedNotPassedAsSuccess) {
    // 8192 bytes of padding put the whole block past the 4096-byte file size limit set below, so
    // the write there fails with EFBIG.
    const std::string before = std::string(8192, 'p') + ListerFile();
    Load(before);
    // Writes beyond the file size limit fail with EFBIG: a disk that refuses
    // the write, with the file itself left as it was.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    // Passing the limit raises SIGXFSZ, which would end the test process. With the signal ignored,
    // the write just fails.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    MyExt[1].Type = 1;
    CHANGE = 1;
    int status = ExitStatusOf(SaveChanges);
    // The limit and the handler are restored before any check, so the rest of the run writes under
    // the usual limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(status, 1);
    // A failed write has its own message on row 2, in colour 12, with status 1.
    EXPECT_EQ(RowFrom(2), "Can't Write KOVA.EXE");
    EXPECT_EQ(ColorOfText(1, 2, "Can't Write KOVA.EXE"), 12);
    EXPECT_EQ(ReadFile(path), before);
}

// Another tool saved between this one's load and save: this save says so
// and puts its own table in whole, never its colours beside the other's
// extensions.
TEST_F(ToolFile, SaveAfterAnotherToolsSaveSaysSoAndWritesItsTableWhole) {
    // After this load, another program changes slot 17's text and every digit. The save still
    // succeeds and says so on standard error. It writes this tool's whole table: the shipped
    // extensions come back, and its own colours go in with slot 3 now 4.
    Load(ListerFile());
    std::string others = ShippedExts;
    others.replace(3 * 17, 3, "ZZZ");
    WriteFile(path, ListerFile(Block(others, "0123456789abcdef01234567")));
    MyExt[3].Type = 4;
    CHANGE = 1;
    testhost::TakeStderr();
    ASSERT_EQ(ExitStatusOf(SaveChanges), -1) << RowFrom(2);
    EXPECT_EQ(testhost::TakeStderr(),
              "kovacfg: " + path +
                  ": its colour table was changed by another program since it was loaded; "
                  "this table replaces it\n");
    EXPECT_EQ(ReadFile(path), ListerFile(Block(ShippedExts, "7ba4ff3e91625ddd7777788d")));
}

// When the file still holds what was loaded, the save writes nothing to standard error.
TEST_F(ToolFile, UnchangedFileIsSavedWithoutAWord) {
    Load(ListerFile());
    MyExt[3].Type = 4;
    CHANGE = 1;
    testhost::TakeStderr();
    ASSERT_EQ(ExitStatusOf(SaveChanges), -1) << RowFrom(2);
    EXPECT_EQ(testhost::TakeStderr(), "");
}

// A file far larger than any lister is refused before a byte is read; a
// sparse one below that bound is searched past its holes.
TEST_F(ToolFile, OversizedFileIsRefusedAndSparseOneLoadsPastItsHoles) {
    // 256 MiB. One byte more is refused with its own message before any byte is read.
    constexpr off_t Bound = 256L * 1024 * 1024;
    WriteFile(path, ListerFile());
    ASSERT_EQ(truncate(path.c_str(), Bound + 1), 0);
    testhost::TakeStderr();
    EXPECT_EQ(ExitStatusOf(GetInfoFromFile), 1);
    EXPECT_EQ(RowFrom(1), NotValidRow1);
    EXPECT_EQ(testhost::TakeStderr(), "kovacfg: " + path + ": too large to be the lister\n");

    // A marker's first letters before a hole, the rest of it after: zeros
    // stand between them, so it is no marker, and the real block behind
    // the hole is the one found.
    testhost::StartForTest(25, true);
    // The first seven letters go before a hole that reaches 8192 bytes below the bound, and the
    // last four bytes plus a whole lister file go after it. The zeros between them keep those
    // letters from forming a marker.
    WriteFile(path, "KoRvAlA");
    ASSERT_EQ(truncate(path.c_str(), Bound - 4096 * 2), 0);
    {
        std::FILE* out = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(out, nullptr);
        std::fseek(out, 0, SEEK_END);
        const std::string behind =
            "eXt=" + ListerFile(Block(ShippedExts, "0123456789abcdef01234567"));
        std::fwrite(behind.data(), 1, behind.size(), out);
        std::fclose(out);
    }
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(ExitStatusOf(GetInfoFromFile), -1) << RowFrom(1);
    // Reading 256 MiB of zeros takes seconds here; skipping them, none.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Slot 1 gets 1 and slot 15 gets 15 from the digits behind the hole, not the shipped 11 and
    // 13, so that block is the one loaded.
    EXPECT_EQ(MyExt[1].Type, 1);
    EXPECT_EQ(MyExt[15].Type, 15);
}

}  // namespace
