// The scrolling viewer: a listing longer than the screen, moved with the
// arrow, page and space keys.
#pragma once

#include <string>

// The scrolling viewer over a listing of `lines` lines.
void ScrollView(int lines);

// The viewer's status line for the view that ends at line `end` of
// `lines`: both counts whole, in at most 79 characters.
std::string ViewerStatus(int end, int lines);
