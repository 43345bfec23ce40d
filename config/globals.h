// The configuration tool's shared state: the working copy of the lister's
// colour table and the flag that says it differs from the file.
#pragma once

#include <cstdint>

#include "common/extblock.h"

extern EXTLIST MyExt[block::Slots];
// 1 once an editing command has changed MyExt; saving writes only then.
extern std::int16_t CHANGE;

// A slot whose text is exactly three blanks has no extension.
bool ExtIsUnset(const EXTLIST& slot);

// The tool's start state: an all-zero table, nothing changed. Tests call it
// before each case.
void ResetToolGlobals();
