// findfirst/findnext on trees made at run time: wildcards, masks, the dot
// entries, links, hostile names, times, unreadable directories, the label.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "platform/dosfs/examine.h"
#include "platform/dosfs/label.h"
#include "platform/dosfs/names.h"
#include "tests/common/exit_status.h"
#include "tests/platform/dosfs_tree.h"

namespace {

using dosfs_test::DosDate;
using dosfs_test::DosFsTest;
using dosfs_test::DosTime;
using dosfs_test::FindAll;
using dosfs_test::FindNames;
using dosfs_test::LocalTime;
using Names = std::vector<std::string>;

constexpr int Everything = 0x37;  // what the lister asks for

// Names with extensions of zero to three letters test '?' and '*' against the padded 8.3 template.
// A long name that takes an alias, a lowercase name that fits 8.3 and a subdirectory are added
// beside them.
class WildcardTest : public DosFsTest {
  protected:
    void SetUp() override {
        DosFsTest::SetUp();
        for (const char* name : {"A", "A.C", "AB", "AB.C", "ABC", "ABC.C", "NOEXT", "NOTE.TXT",
                                 "long name.txt", "readme.txt"})
            tree.File(name);
        tree.Dir("SUB");
    }
};

TEST_F(WildcardTest, PatternsMatchThroughTheElevenCharacterTemplate) {
    struct Case {
        const char* pattern;
        int mask;
        Names expected;
    };
    // Results come in the byte order of the host names, which is why LONGNA~1.TXT, from "long
    // name.txt", follows SUB. "A?" matches "A" as well, because '?' also matches the padding. "*"
    // or "*." alone match only names without an extension, and "NOTE" finds nothing because
    // NOTE.TXT has one.
    const std::vector<Case> cases = {
        {"*.*",
         Everything,
         {".", "..", "A", "A.C", "AB", "AB.C", "ABC", "ABC.C", "NOEXT", "NOTE.TXT", "SUB",
          "LONGNA~1.TXT", "readme.txt"}},
        {"*.*",
         0,
         {"A", "A.C", "AB", "AB.C", "ABC", "ABC.C", "NOEXT", "NOTE.TXT", "LONGNA~1.TXT",
          "readme.txt"}},
        {"*", 0, {"A", "AB", "ABC", "NOEXT"}},
        {"*.", 0, {"A", "AB", "ABC", "NOEXT"}},
        {"*", Everything, {".", "..", "A", "AB", "ABC", "NOEXT", "SUB"}},
        {"*.TXT", 0, {"NOTE.TXT", "LONGNA~1.TXT", "readme.txt"}},
        {"*.txt", 0, {"NOTE.TXT", "LONGNA~1.TXT", "readme.txt"}},
        {"A?", 0, {"A", "AB"}},
        {"A?.C", 0, {"A.C", "AB.C"}},
        {"a?.c", 0, {"A.C", "AB.C"}},
        {"A*", 0, {"A", "AB", "ABC"}},
        {"?", 0, {"A"}},
        {"*.C", 0, {"A.C", "AB.C", "ABC.C"}},
        {"NOTE.TXT", 0, {"NOTE.TXT"}},
        {"note.txt", 0, {"NOTE.TXT"}},
        {"NOTE", 0, {}},
        {"longna~1.txt", 0, {"LONGNA~1.TXT"}},
        {"long name.txt", 0, {"LONGNA~1.TXT"}},
        {"NOTEXTRA.TXT", 0, {}},
        {"C:*.C", 0, {"A.C", "AB.C", "ABC.C"}},
        {"SUB", 0, {}},
        {"SUB", Everything, {"SUB"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindNames(c.pattern, c.mask), c.expected)
            << "pattern " << c.pattern << " mask " << c.mask;
}

TEST_F(WildcardTest, PatternWithDirectoryPartSearchesThere) {
    tree.File("SUB/INNER.TXT");
    // The directory part may use either separator, any case, or an absolute host path. A
    // subdirectory's listing brings its own dot entries.
    EXPECT_EQ(FindNames("sub\\*.*", Everything), (Names{".", "..", "INNER.TXT"}));
    EXPECT_EQ(FindNames("SUB/*.TXT", 0), (Names{"INNER.TXT"}));
    EXPECT_EQ(FindNames(tree.root + "/SUB/*.*", 0), (Names{"INNER.TXT"}));
}

TEST_F(DosFsTest, TypedNamesFindTheirEntryInAnyCaseOrCutToEightThree) {
    for (const char* name :
         {"ABCDEFGH", "abcdefgh.txt", "caf\xc3\xa9 au lait.txt", "abcdefghij", "NOTE.TXT"})
        tree.File(name);
    struct Case {
        const char* typed;
        Names expected;
    };
    // "abcdefghijk" names no entry, so it is cut to "abcdefgh" and finds the eight-letter file.
    // "abcdefghij" names a real entry and finds that entry's alias. "NOTE.TEXT" is cut to
    // "NOTE.TEX" and finds nothing.
    const std::vector<Case> cases = {
        {"CAF\x90"
         "AU~1.TXT",
         {"CAF\x90"
          "AU~1.TXT"}},  // the alias as given out
        {"caf\x82"
         "au~1.txt",
         {"CAF\x90"
          "AU~1.TXT"}},  // é for É, as CP437
        {"caf\xc3\xa9"
         "au~1.txt",
         {"CAF\x90"
          "AU~1.TXT"}},  // or typed in UTF-8
        {"caf\xc3\xa9 au lait.txt",
         {"CAF\x90"
          "AU~1.TXT"}},                // the host name
        {"abcdefghij", {"ABCDEF~1"}},  // names an entry, so it is not cut
        {"abcdefghijk", {"ABCDEFGH"}},
        {"ABCDEFGHXY.TXTX", {"abcdefgh.txt"}},
        {"NOTEBOOK.TXT", {}},
        {"NOTE.TXTS", {"NOTE.TXT"}},
        {"NOTE.TEXT", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(FindNames(c.typed, 0), c.expected) << c.typed;
}

class MaskTest : public DosFsTest {
  protected:
    // One entry for each attribute: a name starting with '.', a mode-0444 file, a directory and a
    // FIFO, which the expectations show listed as a system entry.
    void SetUp() override {
        DosFsTest::SetUp();
        tree.File("plain.txt", 10);
        tree.File(".hidden", 20);
        tree.File("ro.txt", 30);
        chmod(tree.Path("ro.txt").c_str(), 0444);
        tree.Dir("sub");
        tree.Fifo("fifo");
    }
};

TEST_F(MaskTest, HiddenSystemAndDirectoryEntriesOnlyWhenAsked) {
    struct Case {
        int mask;
        Names expected;
    };
    // Plain files pass every mask, 0 included. Each further bit only adds its own kind of entry,
    // so FA_RDONLY with FA_ARCH lists the same as 0.
    const std::vector<Case> cases = {
        {0, {"plain.txt", "ro.txt"}},
        {dos::FA_RDONLY | dos::FA_ARCH, {"plain.txt", "ro.txt"}},
        {dos::FA_HIDDEN, {".hidden", "plain.txt", "ro.txt"}},
        {dos::FA_SYSTEM, {"fifo", "plain.txt", "ro.txt"}},
        {dos::FA_DIREC, {".", "..", "plain.txt", "ro.txt", "sub"}},
        {Everything, {".", "..", ".hidden", "fifo", "plain.txt", "ro.txt", "sub"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindNames("*.*", c.mask), c.expected) << "mask " << c.mask;
}

TEST_F(MaskTest, AttributesSizesAndTimesDescribeTheHostEntry) {
    struct Expected {
        unsigned char attrib;
        std::int64_t size;
    };
    const std::vector<std::pair<std::string, Expected>> expected = {
        {".", {dos::FA_DIREC, 0}},
        {"..", {dos::FA_DIREC, 0}},
        {".hidden", {dos::FA_ARCH | dos::FA_HIDDEN, 20}},
        {"fifo", {dos::FA_SYSTEM, 0}},
        {"plain.txt", {dos::FA_ARCH, 10}},
        {"ro.txt", {dos::FA_ARCH | dos::FA_RDONLY, 30}},
        {"sub", {dos::FA_DIREC, 0}},
    };
    // Index i pairs each record with its expectation, so this relies on FindAll giving the entries
    // in listing order. The dot entries' times belong to the folders themselves and are not
    // checked. Every other entry, made without an explicit time, is expected to carry the same
    // default date and time.
    std::vector<dos::ffblk> found = FindAll("*.*", Everything);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].ff_name, expected[i].first);
        EXPECT_EQ(found[i].ff_attrib, expected[i].second.attrib) << expected[i].first;
        EXPECT_EQ(found[i].ff_fsize, expected[i].second.size) << expected[i].first;
        if (expected[i].first != "." && expected[i].first != "..") {
            EXPECT_EQ(found[i].ff_fdate, DosDate(2001, 2, 3)) << expected[i].first;
            EXPECT_EQ(found[i].ff_ftime, DosTime(4, 5, 6)) << expected[i].first;
        }
    }
}

TEST_F(MaskTest, LabelMaskAloneGivesOnlyTheLabelOrNothing) {
    std::vector<dos::ffblk> found = FindAll("*.*", dos::FA_LABEL);
    // Whether a label exists depends on the host, so both none and one are accepted. A label that
    // is found must carry FA_LABEL alone and a name of at most 11 characters.
    ASSERT_LE(found.size(), 1u);
    if (!found.empty()) {
        EXPECT_EQ(found[0].ff_attrib, dos::FA_LABEL);
        EXPECT_LE(std::string(found[0].ff_name).size(), 11u);
    }
}

TEST(DosFsRoot, RootHasNoDotEntries) {
    // The drive root lists real entries but never "." or "..".
    std::vector<std::string> names = FindNames("C:\\*.*", Everything);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) EXPECT_TRUE(name != "." && name != "..");
}

TEST_F(DosFsTest, LinksShowAsTheirTargetAndDanglingOnesAsEmptyFiles) {
    tree.File("target.txt", 42);
    tree.Dir("targetd");
    tree.Link("tofile", "target.txt");
    tree.Link("todir", "targetd");
    tree.Link("dangling", "nowhere", LocalTime(1999, 12, 31, 23, 59, 58));
    std::vector<dos::ffblk> found = FindAll("*", Everything);
    ASSERT_EQ(dosfs_test::NamesOf(found),
              (Names{".", "..", "dangling", "targetd", "todir", "tofile"}));
    // found[2] is the dangling link, listed as an empty archive file carrying the link's own time.
    // found[4] and found[5] are links that take their target's attributes and size.
    EXPECT_EQ(found[2].ff_attrib, dos::FA_ARCH);
    EXPECT_EQ(found[2].ff_fsize, 0);
    EXPECT_EQ(found[2].ff_fdate, DosDate(1999, 12, 31));
    EXPECT_EQ(found[2].ff_ftime, DosTime(23, 59, 58));
    EXPECT_EQ(found[4].ff_attrib, dos::FA_DIREC);
    EXPECT_EQ(found[5].ff_attrib, dos::FA_ARCH);
    EXPECT_EQ(found[5].ff_fsize, 42);
}

TEST_F(DosFsTest, HostileNamesComeOutAsSafeUniqueDosNames) {
    // Control bytes, an escape sequence, invalid UTF-8, a 255-byte name and names that differ only
    // in blanks must each become a DOS name of at most 12 allowed characters. Uniqueness is
    // counted after upper-casing, so names differing only in case would count once.
    const std::vector<std::string> hostile = {
        "esc\x1b[2J",          "new\nline",     "tab\there",      "bell\a",      "bad\xff\xfe",
        std::string(255, 'y'), "has blank.txt", "has  blank.txt", "caf\xc3\xa9", "-dash",
    };
    for (const std::string& name : hostile) tree.File(name);
    std::vector<std::string> names = FindNames("*.*", Everything);
    std::set<std::string> distinct;
    for (const std::string& name : names) {
        if (name == "." || name == "..") continue;
        distinct.insert(dos::UpperAscii(name));
        EXPECT_LE(name.size(), 12u);
        for (char c : name)
            EXPECT_TRUE(c == '.' || dos::IsAllowedDosChar(static_cast<unsigned char>(c))) << name;
    }
    EXPECT_EQ(distinct.size(), hostile.size());
    EXPECT_EQ(FindNames("caf\x82", 0), (Names{"caf\x82"}));
    // One of the two "has blank" names takes the ~2 alias, and typing that alias finds it.
    EXPECT_EQ(FindNames("HASBLA~2.TXT", 0), (Names{"HASBLA~2.TXT"}));
}

TEST_F(DosFsTest, AliasesDoNotDependOnCreationOrder) {
    // FIRST~1 is a real name and keeps ~1. "fir st" sorts before "firs t", because a blank is
    // below 's', so they take ~2 and ~3. Creating the names in opposite orders in the two folders
    // must not change this.
    const std::vector<std::string> names = {"firs t", "second long name", "fir st", "FIRST~1"};
    tree.Dir("one");
    tree.Dir("two");
    for (std::size_t i = 0; i < names.size(); ++i) {
        tree.File("one/" + names[i]);
        tree.File("two/" + names[names.size() - 1 - i]);
    }
    Names first = FindNames("one\\*.*", 0);
    EXPECT_EQ(first, FindNames("two\\*.*", 0));
    EXPECT_EQ(first, FindNames("one\\*.*", 0));
    EXPECT_EQ(first, (Names{"FIRST~1", "FIRST~2", "FIRST~3", "SECOND~1"}));
}

TEST_F(DosFsTest, AliasesFollowByteOrderPastALongSharedStart) {
    // In byte order; the sort must tell them apart beyond their first 16
    // bytes and put a name that ends before one that goes on.
    const std::vector<std::string> sorted = {
        "abcdefghijklmno",
        "abcdefghijklmno-",
        "abcdefghijklmnop",
        "abcdefghijklmnop0",
        "abcdefghijklmnop_",
        "abcdefghijklmnopqrstuvwxyz",
        "abcdefghijklmnopqrstuvwxyz0",
        "abcdefghijklmnopqrstuvwxyz1",
        "abcdefghijklmnopz",
        "abcdefghijklmnop\xc3\xa9",
    };
    // Creates the files in a scrambled order, visiting (i * 7) mod 10 backward, which reaches all
    // ten. The aliases can then match only if they follow byte order.
    for (std::size_t i = sorted.size(); i-- > 0;) tree.File(sorted[(i * 7) % sorted.size()]);
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // The tenth name sorts last because its final bytes are above ASCII. Its number ~10 takes
        // two digits, which leaves room for only five base letters: ABCDE~10.
        std::string alias = (i < 9 ? "ABCDEF~" : "ABCDE~") + std::to_string(i + 1);
        EXPECT_EQ(FindNames(sorted[i], 0), (Names{alias})) << sorted[i];
    }
}

TEST_F(DosFsTest, TimesOutsideTheDosRangeAreClamped) {
    struct Case {
        const char* name;
        std::time_t mtime;
        std::uint16_t date;
        std::uint16_t time;
    };
    // Times outside the DOS range clamp to its first or last moment. Seconds are kept in
    // two-second steps, so 15 becomes 14 and 59 becomes 58.
    const std::vector<Case> cases = {
        {"epoch", 0, DosDate(1980, 1, 1), 0},
        {"before", LocalTime(1979, 12, 31, 23, 59, 59), DosDate(1980, 1, 1), 0},
        {"first", LocalTime(1980, 1, 1, 0, 0, 0), DosDate(1980, 1, 1), 0},
        {"odd", LocalTime(2024, 6, 30, 13, 14, 15), DosDate(2024, 6, 30), DosTime(13, 14, 14)},
        {"last", LocalTime(2107, 12, 31, 23, 59, 59), DosDate(2107, 12, 31), DosTime(23, 59, 58)},
        {"after", LocalTime(2200, 1, 1, 0, 0, 0), DosDate(2107, 12, 31), DosTime(23, 59, 58)},
    };
    for (const Case& c : cases) {
        // Each case gets its own file, named after the case, so the searches do not see each
        // other's entries.
        tree.File(c.name, 0, c.mtime);
        std::vector<dos::ffblk> found = FindAll(c.name, 0);
        ASSERT_EQ(found.size(), 1u) << c.name;
        EXPECT_EQ(found[0].ff_fdate, c.date) << c.name;
        EXPECT_EQ(found[0].ff_ftime, c.time) << c.name;
    }
}

TEST_F(DosFsTest, FileOverFourGigabytesKeepsItsSize) {
    // A size above 4 GiB must come back unchanged, which ff_fsize can hold only if it is wider
    // than 32 bits.
    tree.File("big.dat", 5'000'000'000);
    std::vector<dos::ffblk> found = FindAll("big.dat", 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].ff_fsize, 5'000'000'000);
}

TEST_F(DosFsTest, FailedSearchSaysWhy) {
    tree.File("file.txt");
    tree.Dir("empty");
    struct Case {
        const char* pattern;
        int error;
    };
    // A missing folder, a file used as a folder and another drive each give their own errno. An
    // empty folder or a pattern that matches nothing also fails but reports 0.
    const std::vector<Case> cases = {
        {"missing\\*.*", ENOENT}, {"file.txt\\*.*", ENOTDIR}, {"file.txt\\sub\\*.*", ENOTDIR},
        {"D:\\*.*", ENODEV},      {"a:*.*", ENODEV},          {"empty\\*.*", 0},
        {"nomatch.*", 0},
    };
    for (const Case& c : cases) {
        dos::ffblk rec{};
        EXPECT_NE(dos::findfirst(c.pattern, &rec, 0), 0) << c.pattern;
        EXPECT_EQ(dos::LastFindError(), c.error) << c.pattern;
        // findnext after a failed findfirst must fail as well.
        EXPECT_NE(dos::findnext(&rec), 0) << c.pattern;
    }
}

// DOS resolves "." and ".." in the text of the path, so a name before
// ".." need not exist; and a failed search names, in host terms, where it
// failed: as far as the host has the path, then the first part it lacks.
TEST_F(DosFsTest, DotsGoInTheTextAndAFailureIsNamedOnTheHost) {
    tree.File("file.txt");
    tree.Dir("Long Folder");
    struct Case {
        const char* pattern;
        Names found;
        std::string searched;  // "@" for the tree
    };
    // A name before ".." is dropped without being looked up, so "missing\.." works.
    // SearchedHostDir goes as far as the host has the path and then names the first missing part,
    // with aliases turned back into host names, as in "@/Long Folder/Gone".
    const std::vector<Case> cases = {
        {"missing\\..\\file.txt", {"file.txt"}, "@"},
        {"missing\\.\\..\\.\\file.txt", {"file.txt"}, "@"},
        {"LONGFO~1\\..\\missing\\..\\FILE.TXT", {"file.txt"}, "@"},
        {"Missing\\sub\\*.*", {}, "@/Missing"},
        {"LONGFO~1\\Gone\\*.*", {}, "@/Long Folder/Gone"},
        {"file.txt\\*.*", {}, "@/file.txt"},
        {"long folder\\*.*", {}, "@/Long Folder"},
        {"caf\x82\\*.*", {}, "@/caf\xc3\xa9"},  // typed in code page 437, named in UTF-8
        {"a\x1b\\*.*", {}, "@/a\xe2\x86\x90"},  // a control byte shows as its glyph
    };
    for (const Case& c : cases) {
        std::string searched = c.searched;
        // Swaps the leading '@' for the tree's root.
        searched.replace(0, 1, tree.root);
        EXPECT_EQ(FindNames(c.pattern, 0), c.found) << c.pattern;
        EXPECT_EQ(dos::SearchedHostDir(c.pattern), searched) << c.pattern;
    }
}

// Root reads and examines everything, so permission cases run in a child
// that has given up root. The check's verdict is the child's exit status.
enum ChildVerdict { Held = 0, Broken = 1, NoPrivilegeDrop = 2 };

ChildVerdict RunWithoutRoot(bool (*check)()) {
    int status = testkit::ExitStatusOfChild([check] {
        // Changes the group before the user, because once it is no longer root the process cannot
        // change its group. This happens only under root, and a failed drop exits with
        // NoPrivilegeDrop.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(NoPrivilegeDrop);
        _exit(check() ? Held : Broken);
    });
    // A child that ended without a normal exit counts as Broken.
    return status == testkit::NoExit ? Broken : static_cast<ChildVerdict>(status);
}

TEST_F(DosFsTest, UnreadableDirectoryFailsWithAccessError) {
    tree.Dir("locked");
    // Mode 0 on the folder; without root, findfirst must fail with EACCES.
    chmod(tree.Path("locked").c_str(), 0);
    ChildVerdict verdict = RunWithoutRoot([] {
        dos::ffblk rec{};
        return dos::findfirst("locked\\*.*", &rec, Everything) != 0 &&
               dos::LastFindError() == EACCES;
    });
    // Where root cannot be given up, the test skips instead of failing, because root would read
    // the folder anyway.
    if (verdict == NoPrivilegeDrop) GTEST_SKIP() << "cannot give up root here";
    EXPECT_EQ(verdict, Held);
}

// A directory that can be read but not searched: its names are known, their
// details are not.
TEST_F(DosFsTest, EntriesThatCannotBeExaminedAreStillListed) {
    tree.Dir("noexam");
    tree.File("noexam/f.txt", 5);
    tree.Dir("noexam/d");
    // Mode 0444 allows reading names but not searching the folder, so stat on its entries fails.
    // Each entry is still listed with its kind, but with size 0, the first DOS date and time 0.
    chmod(tree.Path("noexam").c_str(), 0444);
    // Alone and on the pool of examining threads alike.
    ChildVerdict verdict = RunWithoutRoot([] {
        // Checked both with one examining thread and with a pool of four.
        for (unsigned threads : {1u, 4u}) {
            dos::SetExaminePolicy({threads, 0});
            std::vector<dos::ffblk> found = FindAll("noexam\\*.*", Everything);
            if (dosfs_test::NamesOf(found) != Names{".", "..", "d", "f.txt"}) return false;
            const dos::ffblk& file = found[3];
            if (found[2].ff_attrib != dos::FA_DIREC || file.ff_attrib != dos::FA_ARCH ||
                file.ff_fsize != 0 || file.ff_fdate != DosDate(1980, 1, 1) || file.ff_ftime != 0)
                return false;
        }
        return true;
    });
    if (verdict == NoPrivilegeDrop) GTEST_SKIP() << "cannot give up root here";
    EXPECT_EQ(verdict, Held);
}

TEST_F(DosFsTest, AbandonedSearchesDoNotBlockNewOnes) {
    for (const char* name : {"a", "b", "c"}) tree.File(name);
    // A hundred searches are started and never finished, then one ffblk is restarted a hundred
    // times. Neither may stop a later search.
    std::vector<dos::ffblk> abandoned(100);
    for (dos::ffblk& rec : abandoned) ASSERT_EQ(dos::findfirst("*", &rec, 0), 0);
    dos::ffblk reused{};
    for (int i = 0; i < 100; ++i) ASSERT_EQ(dos::findfirst("*", &reused, 0), 0);
    EXPECT_EQ(FindNames("*", 0), (Names{"a", "b", "c"}));
    // The reused ffblk continues from its latest findfirst, so findnext gives the second name,
    // "b".
    ASSERT_EQ(dos::findnext(&reused), 0);
    EXPECT_STREQ(reused.ff_name, "b");
}

TEST_F(DosFsTest, SearchThatRanOutStaysFinished) {
    tree.File("only");
    dos::ffblk rec{};
    ASSERT_EQ(dos::findfirst("*", &rec, 0), 0);
    EXPECT_NE(dos::findnext(&rec), 0);
    EXPECT_NE(dos::findnext(&rec), 0);
    // Once a search has run out, findnext keeps failing and ff_search stays 0.
    EXPECT_EQ(rec.ff_search, 0);
}

// A block device made to stand for the tree's own file system.
TEST_F(DosFsTest, LabelComesFromTheLinkToTheDirectorysDevice) {
    struct stat info;
    ASSERT_EQ(stat(tree.root.c_str(), &info), 0);
    tree.Dir("by-label");
    tree.Dir("dev");
    // mknod for block devices usually needs privilege, so the test skips where it fails. One node
    // carries the tree's own device number and one carries another.
    if (mknod(tree.Path("dev/this").c_str(), S_IFBLK | 0600, info.st_dev) != 0 ||
        mknod(tree.Path("dev/other").c_str(), S_IFBLK | 0600, makedev(259, 77)) != 0)
        GTEST_SKIP() << "cannot make device nodes here";
    tree.Link("by-label/OTHER", "../dev/other");
    // The link name holds escape sequences. The escaped blank becomes a blank, the escaped control
    // byte becomes '_', and the result is cut to 11 characters, giving "My Long_Vol".
    tree.Link("by-label/My\\x20Long\\x1bVolume", "../dev/this");
    EXPECT_EQ(dos::VolumeLabelOf(info.st_dev, tree.Path("by-label")), "My Long_Vol");
    // A device that no link points to gets an empty label.
    EXPECT_EQ(dos::VolumeLabelOf(makedev(259, 78), tree.Path("by-label")), "");
}

}  // namespace
