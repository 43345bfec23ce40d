// Run by `cmake --install` around the copy of kova, never installed itself:
// a user who gave an installed kova colours of their own (with kovacfg)
// keeps them when a rebuild or an upgrade is installed over it.
//
//   korvala_keep_colours save OLD_KOVA SAVED     before the copy
//   korvala_keep_colours restore NEW_KOVA SAVED  after it
//
// `save` writes SAVED only when OLD_KOVA is a lister whose block is in shape
// and differs from the shipped one; anything else (no file, another program,
// a crafted block) leaves no SAVED, so the new file keeps what it ships.
// The block is read and written by the tool's own codec. Status 0 unless a
// file could not be read or written as it should.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/extblock.h"

namespace {

bool ReadWhole(const char* path, std::string& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    bool read = std::ferror(file) == 0;
    std::fclose(file);
    return read;
}

// Where the block of a lister starts, or -1 when the bytes hold none in the
// shape the tool would patch.
long BlockStart(const std::string& bytes) {
    block::MarkerScan scan;
    block::ScanBytes(scan, bytes.data(), bytes.size());
    if (!block::InShape(scan.Found)) return -1;
    if (scan.Found.Ext + block::Length > static_cast<long>(bytes.size())) return -1;
    return scan.Found.Ext;
}

block::Written ShippedBlock() {
    block::Fields fields{};
    std::memcpy(fields.Ext, KORVALA_SHIPPED_EXTS, block::ExtLength);
    std::memcpy(fields.Clr, KORVALA_SHIPPED_CLRS, block::ClrLength);
    return block::Write(block::Parse(fields));
}

bool Save(const char* kova, const char* saved) {
    std::remove(saved);
    std::string bytes;
    if (!ReadWhole(kova, bytes)) return true;  // nothing there to keep
    long start = BlockStart(bytes);
    if (start < 0) return true;
    block::Written kept = block::Write(block::ParseBlock(bytes.data() + start));
    block::Written shipped = ShippedBlock();
    if (std::memcmp(&kept, &shipped, sizeof kept) == 0) return true;
    std::FILE* out = std::fopen(saved, "wb");
    if (out == nullptr) return false;
    bool written = std::fwrite(&kept, sizeof kept, 1, out) == 1;
    return std::fclose(out) == 0 && written;
}

bool PatchAt(std::FILE* file, long offset, const char* bytes, std::size_t count) {
    return std::fseek(file, offset, SEEK_SET) == 0 && std::fwrite(bytes, 1, count, file) == count;
}

bool Restore(const char* kova, const char* saved) {
    std::string kept;
    if (!ReadWhole(saved, kept)) return true;  // nothing was kept
    std::string bytes;
    if (kept.size() != sizeof(block::Written) || !ReadWhole(kova, bytes)) return false;
    long start = BlockStart(bytes);
    if (start < 0) return false;
    block::Written written;
    std::memcpy(&written, kept.data(), sizeof written);
    std::FILE* file = std::fopen(kova, "r+b");
    if (file == nullptr) return false;
    bool patched = PatchAt(file, start + block::ExtOffset, written.Ext, sizeof written.Ext) &&
                   PatchAt(file, start + block::ClrOffset, written.Clr, sizeof written.Clr);
    return std::fclose(file) == 0 && patched;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s save|restore KOVA SAVED\n", argv[0]);
        return 2;
    }
    bool done;
    if (std::strcmp(argv[1], "save") == 0)
        done = Save(argv[2], argv[3]);
    else if (std::strcmp(argv[1], "restore") == 0) {
        done = Restore(argv[2], argv[3]);
        std::remove(argv[3]);
    } else
        done = false;
    if (!done) std::fprintf(stderr, "%s: %s %s failed\n", argv[0], argv[1], argv[2]);
    return done ? 0 : 1;
}
