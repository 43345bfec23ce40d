// The two menu commands that edit MyExt in memory; saving is separate.
#pragma once

// Menu choice 1: a new colour for slot 1..23 (1..20 only once it has an
// extension), colour 1..15.
void ChangeColor();
// Menu choice 2: set or remove the extension of slot 1..20.
void ChangeExtension();
