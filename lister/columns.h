// Column arrangement of the sorted list.
#pragma once

// Reorders the list so that, read row by row, the sorted entries run down the
// columns; fillers pad the last columns. Nothing changes in Left/Right order
// or with one column.
void ArrangeColumns();
