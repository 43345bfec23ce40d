// The extension colour table: built from the configuration block that the
// lister carries in its own initialised data, and the rule that gives each
// entry its colour.
#pragma once

#include <cstdint>

// Fills MyExt from the block in the running program's memory.
void LoadExtTable();

// The colour of an entry by its found name and attribute byte: a colour
// number 0..15, or ColorDirectory.
std::int16_t ColorForEntry(const char* name, std::uint8_t attrib);

// The block as it sits in memory (version stamp excluded), for tests that
// check its bytes.
const volatile char* ConfigBlockBytes();
