#include "lister/listing.h"

// Placeholder until the scrolling viewer lands.
void ScrollView(int /*lines*/) {}
