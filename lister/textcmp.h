// Text comparison in the DOS way: a..z folded, other bytes unsigned.
#pragma once

// Compares two zero-terminated texts with a..z folded to A..Z and every other
// byte taken unsigned; the shorter text is smaller when one ends first.
// Negative, zero or positive.
int TextCompare(const char* a, const char* b);
