// Putting records made in the order entries were read into the order of
// their host names (reorder.cpp).
#pragma once

#include "platform/dosfs/dir.h"
#include "platform/dosfs/dos_name.h"
#include "platform/dosfs/examine.h"

namespace dos {

// Record s of `names` and `examined` becomes the one that was record
// order.at[s]. The order is used up.
void PutInOrder(ReadOrder* order, DosNames* names, ExaminedBlocks* examined);

}  // namespace dos
