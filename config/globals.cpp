// The configuration tool's globals, in one place.
#include "config/globals.h"

#include <cstring>

EXTLIST MyExt[block::Slots];
std::int16_t CHANGE = 0;
std::string UnwritableNote;

void ResetToolGlobals() {
    std::memset(MyExt, 0, sizeof MyExt);
    CHANGE = 0;
    UnwritableNote.clear();
}

bool ExtIsUnset(const EXTLIST& slot) {
    return block::IsUnsetText(slot.Ext);
}
