#include "config/globals.h"

#include <cstring>

EXTLIST MyExt[block::Slots];
std::int16_t CHANGE = 0;
std::string ToolDir;

void ResetToolGlobals() {
    std::memset(MyExt, 0, sizeof MyExt);
    CHANGE = 0;
    ToolDir.clear();
}

bool ExtIsUnset(const EXTLIST& slot) { return std::strcmp(slot.Ext, "   ") == 0; }
