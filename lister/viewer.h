// The scrolling viewer: a listing longer than the screen, moved with the
// arrow, page and space keys.
#pragma once

// The scrolling viewer over a listing of `lines` lines.
void ScrollView(int lines);
