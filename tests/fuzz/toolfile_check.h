// What a save of the lister's file must leave, read from the file's bytes
// here and not through the block's reader or writer: the fuzz target checks
// the product against it, and a test shows it rejects a broken save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace toolcheck {

constexpr const char* ExtMarker = "KoRvAlAeXt=";
constexpr const char* ClrMarker = "kOrVaLaClR=";
constexpr std::size_t MarkerLength = 11;
constexpr std::size_t ExtSlots = 23;  // three characters each
constexpr std::size_t ClrSlots = 24;  // one hexadecimal digit each

// One edit made at the tool's menu: a colour, or three extension bytes.
struct Edit {
    std::size_t slot;
    bool colour;
    int value;     // 0..15, for a colour
    char text[3];  // for an extension
};

// Four input bytes an edit: the slot, then 0xFF and a colour, or three
// extension characters.
inline Edit EditOf(const std::uint8_t* bytes) {
    Edit edit{bytes[0] % ClrSlots, bytes[1] == 0xFF, bytes[2] & 15, {}};
    for (int i = 0; i < 3; ++i) edit.text[i] = static_cast<char>(bytes[1 + i]);
    return edit;
}

inline int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// Whether a save may write at all: the first colour marker stands 81 bytes
// after the first extension marker's start, and the file holds both fields.
inline bool Saveable(const std::string& file) {
    std::size_t ext = file.find(ExtMarker);
    std::size_t clr = file.find(ClrMarker);
    return ext != std::string::npos && clr == ext + MarkerLength + 3 * ExtSlots + 1 &&
           file.size() >= clr + MarkerLength + ClrSlots;
}

// The file as a save of these edits leaves it: every extension slot's three
// bytes as they were or as edited, every colour as a lower-case digit of
// what it read (a non-digit reads 0) or was set to, nothing else changed.
// Only for a file that is Saveable.
inline std::string AfterSave(std::string file, const std::vector<Edit>& edits) {
    const std::size_t exts = file.find(ExtMarker) + MarkerLength;
    const std::size_t clrs = file.find(ClrMarker) + MarkerLength;
    std::vector<int> colours(ClrSlots);
    for (std::size_t i = 0; i < ClrSlots; ++i) colours[i] = DigitValue(file[clrs + i]);
    for (const Edit& edit : edits) {
        if (edit.colour)
            colours[edit.slot] = edit.value;
        else if (edit.slot < ExtSlots)
            file.replace(exts + 3 * edit.slot, 3, edit.text, 3);
    }
    for (std::size_t i = 0; i < ClrSlots; ++i) file[clrs + i] = "0123456789abcdef"[colours[i]];
    return file;
}

// The one check: a saveable file becomes exactly AfterSave, any other is
// left as it was.
inline bool SavedAsEdited(const std::string& before, const std::vector<Edit>& edits,
                          const std::string& after) {
    return after == (Saveable(before) ? AfterSave(before, edits) : before);
}

}  // namespace toolcheck
