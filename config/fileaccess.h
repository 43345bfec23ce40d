// The tool's only access to the lister's executable: finding the colour
// block by its markers, loading it into MyExt and writing it back in place.
#pragma once

#include <cstdio>

// Outcome of a marker search.
enum MarkerSearch { MarkerFound = 1, MarkerMissing = 0, MarkerReadError = -1 };

// Reads `file` byte by byte from where it stands until the first complete
// occurrence of `marker` (letter case significant). On MarkerFound the stream
// stands on the byte right behind the marker.
int FindMarker(std::FILE* file, const char* marker);

// Fills all 24 slots of MyExt from the lister's file, or reports in colour 12
// and ends the program with status 1.
void GetInfoFromFile();

// When CHANGE is set, writes the colour digits and then the extension texts
// back into the lister's file in place; otherwise does not touch the file.
// A failure is reported in colour 12 and ends the program with status 1.
void SaveChanges();
