// The configuration tool's shared state: the working copy of the lister's
// colour table and the flag that says it differs from the file.
#pragma once

#include <cstdint>
#include <string>

#include "common/extblock.h"

extern EXTLIST MyExt[block::Slots];
// 1 once an editing command has changed MyExt; saving writes only then.
extern std::int16_t CHANGE;

// Set at start when the lister's file cannot be opened for update: the host
// file and the system's reason. The tool says so before any edit, and again
// at its end, since a save would fail. Empty when the file can be written.
extern std::string UnwritableNote;

// A slot whose text is exactly three blanks has no extension.
bool ExtIsUnset(const EXTLIST& slot);

// The tool's start state: an all-zero table, nothing changed, no note. Tests call it
// before each case.
void ResetToolGlobals();
