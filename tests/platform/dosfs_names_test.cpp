// DOS names of host names: the kept 8.3 names, the aliases, CP437 conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dosfs/alias_number.h"
#include "platform/dosfs/aliases.h"
#include "platform/dosfs/dos_name.h"
#include "platform/dosfs/label.h"
#include "platform/dosfs/names.h"

namespace {

struct NameCase {
    std::string host;
    std::string dos;
};

// Each name alone in its directory.
const std::vector<NameCase> SingleNames = {
    {"README.TXT", "README.TXT"},
    {"readme.txt", "readme.txt"},  // an 8.3 name keeps its case
    {"Makefile", "Makefile"},
    {"A", "A"},
    {"x{1}~$.@^`", "x{1}~$.@^`"},
    {".bashrc", ".bashrc"},
    {".profile", ".profile"},
    {".htaccess", "HTACCE~1"},  // over 8: leading dots start no extension
    {"long name.text", "LONGNA~1.TEX"},
    {"a.b.c", "AB~1.C"},
    {"archive.tar.gz", "ARCHIV~1.GZ"},
    {"README.", "README~1"},
    {"x.y z", "X~1.YZ"},
    {"a.jpeg", "A~1.JPE"},
    {"file+name.txt", "FILE_N~1.TXT"},
    {"has blank", "HASBLA~1"},
    {"caf\xc3\xa9", "caf\x82"},                    // é is CP437 0x82
    {"na\xc3\xafve.txt", "na\x8bve.txt"},          // ï is 0x8B
    {"\xe6\x97\xa5\xe6\x9c\xac.txt", "__~1.TXT"},  // CP437 has no CJK
    {"a\x1b[2J", "A__2J~1"},
    {"line\nbreak", "LINE_B~1"},
    {"tab\there.c", "TAB_HE~1.C"},
    {"bell\a", "BELL_~1"},
    {"bad\xff\xfe.txt", "BAD__~1.TXT"},
    {"\xc0\xaf", "__~1"},  // overlong UTF-8 is not valid
    {"\x7f", "_~1"},
    {std::string(255, 'x'), "XXXXXX~1"},
};

// As VFAT makes them: leading dots start no extension and are dropped, and
// letters take code page 437's own capitals where it has them.
const std::vector<NameCase> VfatAliases = {
    {".bash_history", "BASH_H~1"},
    {".gitignore", "GITIGN~1"},
    {".config.json", "CONFIG~1.JSO"},
    {"..two.dots.txt", "TWODOT~1.TXT"},
    {".a.b.c.d.e", "ABCD~1.E"},
    {"caf\xc3\xa9 au lait.txt",
     "CAF\x90"
     "AU~1.TXT"},                                     // é É
    {"sm\xc3\xb6rg\xc3\xa5sbord", "SM\x99RG\x8f~1"},  // ö Ö, å Å
    {"ni\xc3\xb1o grande", "NI\xa5OGR~1"},            // ñ Ñ
    {"\xc3\xbc"
     "ber lange.txt",
     "\x9a"
     "BERLA~1.TXT"},  // ü Ü
    {"\xc3\xa4rger lange",
     "\x8e"
     "RGERL~1"},  // ä Ä
    {"\xc3\xa6"
     "ble lange",
     "\x92"
     "BLELA~1"},  // æ Æ
    {"\xc3\xa7"
     "a va bien",
     "\x80"
     "AVABI~1"},  // ç Ç
    {"\xcf\x83\xcf\x86 long",
     "\xe4\xe8"
     "LONG~1"},                             // σ Σ, φ Φ
    {"\xc3\xa2 long name", "\x83LONGN~1"},  // â has no capital there
    {"stra\xc3\x9f"
     "e lang",
     "STRA\xe1"
     "E~1"},  // nor has ß
};

// Every alias can be typed back by its base: leading blanks start no
// extension, as leading dots do not, and a short name of dots stays whole.
const std::vector<NameCase> AliasBases = {
    {" .txt", "TXT~1"},
    {"  .markdown", "MARKDO~1"},
    {"....  .json", "JSON~1"},
    {". .x", "X~1"},
    {" a.b", "A~1.B"},   // a blank before a real base: the extension stays
    {".x .y", "X~1.Y"},  // the leading dot is dropped, the later dot is the extension's
    {"...", "..."},      // dots only, within 8: kept as they are
    {"....", "...."},
    {"........", "........"},
    {".........", "_~1"},  // nine dots: an alias, never with an empty base
    {"   ", "_~1"},
    {". . .", "_~1"},
    {".a b", "AB~1"},  // a blank is not allowed: aliased
    {"..~1", "..~1"},  // dots and allowed characters stay
};

TEST(DosNames, NoAliasHasAnEmptyBase) {
    for (const NameCase& c : AliasBases)
        EXPECT_EQ(dos::DosNamesFor({c.host}).front(), c.dos) << "host name: [" << c.host << "]";
}

TEST(DosNames, AliasesFollowVfatForLeadingDotsAndCapitals) {
    for (const NameCase& c : VfatAliases)
        EXPECT_EQ(dos::DosNamesFor({c.host}).front(), c.dos) << "host name: " << c.host;
}

TEST(DosNames, NameAloneGetsKeptOrAliased) {
    for (const NameCase& c : SingleNames)
        EXPECT_EQ(dos::DosNamesFor({c.host}).front(), c.dos) << "host name: " << c.host;
}

TEST(DosNames, NoControlOrBlankReachesADosName) {
    for (const NameCase& c : SingleNames) {
        std::string name = dos::DosNamesFor({c.host}).front();
        EXPECT_LE(name.size(), 12u);
        for (char ch : name)
            EXPECT_TRUE(ch == '.' || dos::IsAllowedDosChar(static_cast<unsigned char>(ch)))
                << "host name: " << c.host;
    }
}

struct DirectoryCase {
    const char* fault;
    std::vector<std::string> sortedHost;
    std::vector<std::string> dos;
};

TEST(DosNames, AliasesAreUniqueInTheirDirectory) {
    const std::vector<DirectoryCase> cases = {
        {"same base numbered in byte order",
         {"long name 1.txt", "long name 2.txt", "long name 3.doc"},
         {"LONGNA~1.TXT", "LONGNA~2.TXT", "LONGNA~1.DOC"}},
        {"a real 8.3 name that looks like an alias is not taken",
         {"LONGNA~1", "longnames"},
         {"LONGNA~1", "LONGNA~2"}},
        {"the real name wins even when it sorts after the long one",
         {"longnames", "longna~1"},
         {"LONGNA~2", "longna~1"}},
        {"an alias never equals a real name in another case",
         {"Long Name", "long name", "longna~2"},
         {"LONGNA~1", "LONGNA~3", "longna~2"}},
        {"the base shrinks once the number has two digits",
         {"longname01", "longname02", "longname03", "longname04", "longname05", "longname06",
          "longname07", "longname08", "longname09", "longname10", "longname11"},
         {"LONGNA~1", "LONGNA~2", "LONGNA~3", "LONGNA~4", "LONGNA~5", "LONGNA~6", "LONGNA~7",
          "LONGNA~8", "LONGNA~9", "LONGN~10", "LONGN~11"}},
        {"a shrunk base does not collide with a shorter base",
         {"abcdefgh01", "abcdefgh02", "abcdefgh03", "abcdefgh04", "abcdefgh05", "abcdefgh06",
          "abcdefgh07", "abcdefgh08", "abcdefgh09", "abcdefgh10", "abcde~10"},
         {"ABCDEF~1", "ABCDEF~2", "ABCDEF~3", "ABCDEF~4", "ABCDEF~5", "ABCDEF~6", "ABCDEF~7",
          "ABCDEF~8", "ABCDEF~9", "ABCDE~11", "abcde~10"}},
        {"a real name in another case stands in the way of a lone base",
         {"helloworld1.dat", "helloworld2.dat", "hellow~2.dat"},
         {"HELLOW~1.DAT", "HELLOW~3.DAT", "hellow~2.dat"}},
        {"a real name whose extension is in another case too",
         {"HELLOW~1.dat", "helloworld1.dat"},
         {"HELLOW~1.dat", "HELLOW~2.DAT"}},
        {"a name CP437 cannot hold is aliased, not merged with a real one",
         {"__.txt", "\xe2\x82\xac\xe2\x82\xac.txt"},
         {"__.txt", "__~1.TXT"}},
    };
    for (const DirectoryCase& c : cases)
        EXPECT_EQ(dos::DosNamesFor(c.sortedHost), c.dos) << c.fault;
}

TEST(DosNames, HugeDirectoryOfOneBaseStaysUniqueAndFitsEightThree) {
    std::vector<std::string> names;
    for (int i = 0; i < 100000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "verylongname%06d.data", i);
        names.push_back(name);
    }
    std::vector<std::string> dosNames = dos::DosNamesFor(names);
    std::set<std::string> distinct(dosNames.begin(), dosNames.end());
    EXPECT_EQ(distinct.size(), names.size());
    EXPECT_EQ(dosNames.back(), "V~100000.DAT");
    for (const std::string& name : dosNames) EXPECT_LE(name.size(), 12u) << name;
}

// A million names of one base would leave no room for it in decimal: the
// numbers from 1,000,000 on keep the base's first character and take a
// letter and five base-36 digits, distinct from every decimal number.
TEST(DosNames, AliasPastTheSixDigitNumbersKeepsItsBase) {
    struct Case {
        const char* base;
        const char* ext;
        std::uint32_t number;
        std::string alias;
    };
    const std::vector<Case> cases = {
        {"VERYLO", "DAT", 1, "VERYLO~1.DAT"},
        {"VERYLO", "DAT", 99999, "VE~99999.DAT"},
        {"VERYLO", "DAT", 999999, "V~999999.DAT"},
        {"VERYLO", "DAT", 1000000, "V~A00000.DAT"},
        {"VERYLO", "", 1000001, "V~A00001"},
        {"_", "", 1000035, "_~A0000Z"},
        {"VERYLO", "DAT", 1000000 + 36 * 36 * 36 * 36 * 36, "V~B00000.DAT"},
        {"VERYLO", "DAT", 1000000 + 26u * 36 * 36 * 36 * 36 * 36 - 1, "V~ZZZZZZ.DAT"},
    };
    for (const Case& c : cases) {
        char alias[16] = {};
        dos::AliasWithNumber(c.base, c.ext, c.number, alias);
        EXPECT_EQ(alias, c.alias) << c.number;
    }
}

TEST(DosNames, Cp437ConversionMarksWhatWasLost) {
    struct Case {
        std::string utf8;
        std::string cp437;
        bool lossy;
    };
    const std::vector<Case> cases = {
        {"plain", "plain", false},          {"\xc3\xa9", "\x82", false},
        {"\xc3\x9f", "\xe1", false},         // ß
        {"\xe2\x96\x91", "\xb0", false},     // light shade
        {"\xc2\xa0", "\xff", false},         // no-break space
        {"\xe2\x82\xac", "_", true},         // euro sign: not in CP437
        {"\xe2\x98\xba", "_", true},         // smiley: CP437 has it only as a control byte
        {"\xe2\x82", "__", true},            // cut short
        {"\xed\xa0\x80", "___", true},       // a surrogate is not valid UTF-8
        {"\xf4\x90\x80\x80", "____", true},  // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        bool lossy = !c.lossy;
        EXPECT_EQ(dos::HostNameToCp437(c.utf8, &lossy), c.cp437) << c.utf8;
        EXPECT_EQ(lossy, c.lossy) << c.utf8;
    }
}

TEST(DosNames, LabelLinkNamesLoseTheirEscapes) {
    const std::vector<NameCase> cases = {
        {"DATA", "DATA"},       {"My\\x20Disk", "My Disk"},     {"a\\x2fb", "a/b"},
        {"odd\\x2", "odd\\x2"}, {"not\\xZZhex", "not\\xZZhex"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(dos::DecodeLabelLinkName(c.host), c.dos);
}

// The rule aliases follow, one probe per number: in byte order, each name
// takes the lowest number, from the one after the last its base and
// extension took, whose alias no name holds in any letter case; real 8.3
// names hold theirs from the start. For plain names "stem.ext" only.
std::vector<std::string> AliasesByTheRule(const std::vector<std::string>& sortedHost) {
    auto upper = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    auto isKept = [](const std::string& name) {
        std::size_t dot = name.find('.');
        return dot != std::string::npos && dot <= 8 && name.size() - dot - 1 <= 3;
    };
    std::set<std::string> taken;
    for (const std::string& name : sortedHost)
        if (isKept(name)) taken.insert(upper(name));
    std::map<std::string, unsigned> next;
    std::vector<std::string> dosNames;
    for (const std::string& name : sortedHost) {
        if (isKept(name)) {
            dosNames.push_back(name);
            continue;
        }
        std::size_t dot = name.rfind('.');
        std::string base = upper(name.substr(0, dot)).substr(0, 6);
        std::string ext = upper(name.substr(dot + 1)).substr(0, 3);
        unsigned& number = next.try_emplace(base + "." + ext, 1).first->second;
        std::string alias;
        for (;; ++number) {
            std::string digits = std::to_string(number);
            alias = base.substr(0, 7 - digits.size()) + "~" + digits + "." + ext;
            if (taken.insert(alias).second) break;
        }
        ++number;
        dosNames.push_back(alias);
    }
    return dosNames;
}

// Bases whose shortened forms meet (NE000~10 serves ten bases, NE00~100 a
// hundred) and real names in the way.
std::vector<std::string> ManyBasesWithRealNames() {
    std::vector<std::string> names = {"ne000~12.txt", "NE00~105.TXT", "ne00~106.txt",
                                      "ne001~40.txt"};
    for (int base = 0; base < 200; ++base) {
        for (int k = 0; k < 30; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "ne%04dxx%04d.txt", base, k);
            names.push_back(name);
        }
    }
    return names;
}

// Bases that meet at 2 places (ABCDE1, ABCDE2), at 3 (and ABCDF1) and at 4
// (and ABCGH1), each reaching 1,000. The letters' cases differ from name to
// name, so in byte order the bases take turns, each coming back to a form
// the others have moved on in. The .TXT group holds no real "~" name, the
// .DOC group one in each form.
std::vector<std::string> InterleavedBases() {
    std::vector<std::string> names = {"abcde~12.doc", "ABCD~150.DOC", "abc~1100.doc"};
    for (const char* base : {"abcde1", "abcde2", "abcdf1", "abcgh1"}) {
        for (int cases = 0; cases < 32; ++cases) {
            std::string stem = base;
            for (std::size_t i = 0; i < 5; ++i)
                if ((cases >> i) & 1) stem[i] = static_cast<char>(std::toupper(stem[i]));
            for (int k = 0; k < 40; ++k) {
                char tail[8];
                std::snprintf(tail, sizeof tail, "_%02d", k);
                names.push_back(stem + tail + ".txt");
                names.push_back(stem + tail + ".doc");
            }
        }
    }
    return names;
}

// The numbers each base walks past must be the ones the rule walks past.
TEST(DosNames, ManyBasesMeetingInShortenedFormsNumberAsTheRuleSays) {
    struct Case {
        const char* fault;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"real names in the way of bases that meet", ManyBasesWithRealNames()},
        {"bases taking turns at forms the others have left", InterleavedBases()},
    };
    for (Case c : cases) {
        std::sort(c.names.begin(), c.names.end());
        EXPECT_EQ(dos::DosNamesFor(c.names), AliasesByTheRule(c.names)) << c.fault;
    }
}

}  // namespace
