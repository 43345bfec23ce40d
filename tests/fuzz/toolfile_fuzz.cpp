// Fuzzes the configuration tool's access to the lister's file: any file is
// loaded, edited and saved, and the saved bytes must be exactly the edited
// table as an independent reader of the file sees it (toolfile_check.h): the
// 69 extension characters behind the first extension marker and the 24
// colour digits behind the first colour marker, and only in a file whose
// block is laid out as the lister carries it (the colour marker 81 bytes
// after the extension marker). Any other file is left as it was. The block's reader
// and writer are also run on the file directly: the markers found however
// the bytes arrive, and a block read and written back unchanged.
//
// Input: a count of edits (0..7, low bits of the first byte) and the size of
// the pieces the file is scanned in (1..32, its high bits), each edit four
// bytes (a slot, then 0xFF and a colour, or three extension characters),
// then the whole file.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/ascii.h"
#include "common/extblock.h"
#include "config/fileaccess.h"
#include "config/globals.h"
#include "platform/console/program.h"
#include "tests/fuzz/require.h"
#include "tests/fuzz/scratch.h"
#include "tests/fuzz/toolfile_check.h"
#include "tests/support/test_host.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

long Place(const std::string& file, const char* marker) {
    std::size_t at = file.find(marker);
    return at == std::string::npos ? -1 : static_cast<long>(at);
}

// A digit as a writer gives it back: lower case, and 0 for anything else.
char Rewritten(char digit) {
    int value = HexDigitValue(digit);
    return "0123456789abcdef"[value < 0 ? 0 : value];
}

void CheckCodec(const std::string& file, std::size_t piece) {
    block::MarkerScan scan;
    for (std::size_t at = 0; at < file.size(); at += piece)
        block::ScanBytes(scan, file.data() + at, std::min(piece, file.size() - at));
    FUZZ_REQUIRE(scan.Found.Ext == Place(file, KORVALA_EXT_MARKER));
    FUZZ_REQUIRE(scan.Found.Clr == Place(file, KORVALA_CLR_MARKER));
    if (!block::InShape(scan.Found)) return;
    const std::size_t start = static_cast<std::size_t>(scan.Found.Ext);
    if (file.size() - start < static_cast<std::size_t>(block::ClrZeroOffset)) return;
    const block::Written written = block::Write(block::ParseBlock(file.data() + start));
    FUZZ_REQUIRE(file.compare(start + block::ExtOffset, block::ExtLength, written.Ext,
                              block::ExtLength) == 0);
    for (int i = 0; i < block::ClrLength; ++i)
        FUZZ_REQUIRE(written.Clr[i] ==
                     Rewritten(file[start + block::ClrOffset + static_cast<std::size_t>(i)]));
}

void ApplyEdit(const toolcheck::Edit& edit) {
    EXTLIST& slot = MyExt[edit.slot];
    if (edit.colour) {
        slot.Type = static_cast<std::int16_t>(edit.value);
    } else {
        std::memcpy(slot.Ext, edit.text, 3);
        slot.Ext[3] = '\0';
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The tool opens the lister's file in the current directory.
    static const std::string dir = [] {
        std::string made = fuzzing::ScratchDir('t');
        if (chdir(made.c_str()) != 0) std::abort();
        return made;
    }();
    if (size == 0) return 0;
    std::size_t edits = data[0] & 7;
    std::size_t head = 1 + 4 * edits;
    if (size < head) return 0;
    const std::string before(reinterpret_cast<const char*>(data) + head, size - head);
    CheckCodec(before, static_cast<std::size_t>(data[0] >> 3) + 1);
    const std::string path = dir + "/kova.exe";
    WriteAll(path, before);

    std::vector<toolcheck::Edit> edited;
    for (std::size_t i = 0; i < edits; ++i) edited.push_back(toolcheck::EditOf(data + 1 + 4 * i));
    testhost::StartForTest(25, true);
    ResetToolGlobals();
    try {
        GetInfoFromFile();
        for (const toolcheck::Edit& edit : edited) ApplyEdit(edit);
        CHANGE = 1;
        SaveChanges();
    } catch (const dos::ProgramEnd&) {
        // Refused: not valid, or unreadable. Checked below like a save.
    }
    FUZZ_REQUIRE(toolcheck::SavedAsEdited(before, edited, ReadAll(path)));
    ResetToolGlobals();
    std::remove(path.c_str());
    return 0;
}
